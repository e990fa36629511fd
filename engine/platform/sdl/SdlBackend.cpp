// The SDL device backend: the alert thread and its hand-over queue, controller rumble, addresses,
// screenshots and reachability.
#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/Browser.h"
#include "engine/platform/sdl/Reachability.h"
#include "engine/ui/WindowAlert.h"

namespace engine::sdl {

// Shared with the alert thread, which keeps it alive if it is still blocked in a dialog when the
// backend goes away.
struct SdlBackend::AlertQueue {
    // Carries copies of the texts and the presenter, so the alert thread needs nothing from the
    // backend. The request with its callbacks stays behind in pending_, and the id joins the two
    // again in Poll.
    struct Job {
        std::uint64_t id;
        AlertTexts texts;
        AlertPresenter presenter;
    };
    struct Answer {
        std::uint64_t id;
        AlertOutcome outcome;
    };

    // Guards jobs, answers, stop and busy; hold it for any access to them.
    std::mutex mutex;
    // `wake` tells the alert thread of a new job or the stop; `answered` tells WaitForAlertAnswer
    // that Poll has something to collect.
    std::condition_variable wake;
    std::condition_variable answered;
    std::deque<Job> jobs;
    std::deque<Answer> answers;
    bool stop = false;
    bool busy = false;  // a presenter is running
    std::thread thread;

    // Takes the shared pointer by value: that copy keeps the mutex and the queues alive if the
    // thread is detached and its dialog returns after the backend is gone.
    static void Run(std::shared_ptr<AlertQueue> queue) {
        std::unique_lock lock(queue->mutex);
        for (;;) {
            queue->wake.wait(lock, [&] { return queue->stop || !queue->jobs.empty(); });
            // Checked before the jobs, so that alerts still queued at shutdown are not shown.
            if (queue->stop)
                return;
            Job job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
            queue->busy = true;
            // The dialog may stay up for minutes. Without the lock the main thread can go on
            // queuing alerts and polling meanwhile.
            lock.unlock();
            AlertOutcome outcome;
            // An exception leaving a thread's function would end the program; here it becomes an
            // error, which Poll answers by showing the alert in the window.
            try {
                outcome = job.presenter(job.texts);
            } catch (const std::exception& e) {
                outcome = {std::nullopt, e.what()};
            } catch (...) {
                outcome = {std::nullopt, "unknown exception"};
            }
            lock.lock();
            queue->busy = false;
            queue->answers.push_back({job.id, std::move(outcome)});
            queue->answered.notify_all();
        }
    }
};

SdlBackend::SdlBackend() : alerts_(std::make_shared<AlertQueue>()) {
    journal_.recording = false;
}

SdlBackend::~SdlBackend() {
    if (&Backend::Current() == this)
        Backend::SetCurrent(nullptr);
    bool blocked = false;
    {
        std::lock_guard lock(alerts_->mutex);
        // Set under the lock, so the thread cannot miss it between testing its condition and going
        // to sleep. `busy` is read in the same hold: if it is false, the thread will see the stop
        // before it takes another job, and the join below returns soon.
        alerts_->stop = true;
        alerts_->jobs.clear();
        blocked = alerts_->busy;
    }
    alerts_->wake.notify_all();
    if (alerts_->thread.joinable()) {
        // A native dialog cannot be closed from here; waiting for the user would hang the exit.
        if (blocked)
            alerts_->thread.detach();
        else
            alerts_->thread.join();
    }
    if (controller_ != nullptr)
        SDL_GameControllerClose(controller_);
    // Comes after the controller is closed, and only if the subsystem was started here.
    if (controllers_ == Controllers::Ready)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// As with music and haptics below, the journal is told first and whatever the device makes of it,
// so it holds what was asked for, not what was heard.
void SdlBackend::PlaySound(const std::string& clip, float volume, float pitch) {
    journal_.RecordSound(clip, volume, pitch);
    audio_.Play(clip, volume, pitch);
}

void SdlBackend::PlayMusic(const std::string& clip, float volume) {
    journal_.PlayMusic(clip, volume);
    audio_.PlayMusic(clip, volume);
}

void SdlBackend::SetMusicVolume(float volume) {
    journal_.SetMusicVolume(volume);
    audio_.SetMusicVolume(volume);
}

void SdlBackend::StopMusic() {
    journal_.StopMusic();
    audio_.StopMusic();
}

void SdlBackend::SetMusicPaused(bool paused) {
    journal_.SetMusicPaused(paused);
    audio_.SetMusicPaused(paused);
}

void SdlBackend::SetAudioPaused(bool paused) {
    audio_.SetPaused(paused);
}

// Returns the first attached controller that can rumble, or null. The one found is kept until it
// is unplugged; with none found, the next call searches again, so one plugged in later is picked
// up. Only a failed start of the subsystem is final.
SDL_GameController* SdlBackend::Controller() {
    if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_))
        return controller_;
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (controllers_ == Controllers::Failed)
        return nullptr;
    if (controllers_ == Controllers::Unopened) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            controllers_ = Controllers::Failed;
            return nullptr;
        }
        controllers_ = Controllers::Ready;
    }
    for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        controller_ = SDL_GameControllerOpen(i);
        // Closed again so that the loop goes on to the next one: it stops as soon as controller_
        // is set.
        if (controller_ != nullptr && !SDL_GameControllerHasRumble(controller_)) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
        }
    }
    return controller_;
}

void SdlBackend::PlayHaptic(const HapticRequest& request) {
    journal_.RecordHaptic(request);
    if (!(request.durationSeconds > 0.0f) || !(request.strength > 0.0f))
        return;
    SDL_GameController* controller = Controller();
    if (controller == nullptr)
        return;
    // Strength 0.5 gives 0.5 × 65535 = 32767.5, rounded to 32768. Anything above 1 is cut to 1
    // first, as it would not fit in 16 bits.
    auto level = static_cast<Uint16>(std::lround(std::min(request.strength, 1.0f) * 0xFFFF));
    // At least 1 ms, so a very short request does not round to nothing: 0.0004 s is 0.4 ms, which
    // would become 0.
    auto ms = static_cast<Uint32>(std::max(1L, std::lround(request.durationSeconds * 1000.0f)));
    SDL_GameControllerRumble(controller, level, level, ms);
}

void SdlBackend::SetAlertPresenter(AlertPresenter presenter) {
    presenter_ = std::move(presenter);
}

// Runs on the alert thread and blocks there until the box closes. It is static and works from its
// arguments, so it cannot touch backend state the main thread is using.
SdlBackend::AlertOutcome SdlBackend::ShowMessageBox(const AlertTexts& texts, SDL_Window* parent) {
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, texts.positiveLabel.c_str()};
    if (!texts.neutralLabel.empty())
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, texts.neutralLabel.c_str()};
    SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,
                            parent,
                            texts.title.c_str(),
                            texts.message.c_str(),
                            count,
                            buttons,
                            nullptr};
    // Stays -1 when the box is closed without a button. The outcome then has neither button nor
    // error, which Poll takes as a dismissal.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return {std::nullopt, SDL_GetError()};
    if (pressed == 0)
        return {AlertButton::Positive, {}};
    if (pressed == 1)
        return {AlertButton::Neutral, {}};
    return {};
}

void SdlBackend::ShowAlert(AlertRequest request) {
    std::uint64_t id = ++nextAlertId_;
    // SDL's message boxes grow to their longest line: broken at a width that fits any screen.
    AlertTexts texts{request.title, AlertDialog::Wrap(request.message, kAlertColumns), request.positiveLabel,
                     request.neutralLabel};
    // A presenter that was set is still used after native boxes have failed, as the failure says
    // nothing about it.
    if (nativeAlertsFail_ && !presenter_) {
        WindowAlert::Show(std::move(request));
        return;
    }
    AlertPresenter presenter = presenter_;
    if (!presenter) {
        // Copied to a local so that the lambda captures the window pointer and not `this`, which
        // may be gone when it runs.
        SDL_Window* parent = dialogParent_;
        presenter = [parent](const AlertTexts& t) { return ShowMessageBox(t, parent); };
    }
    // Filed before the job is queued, since Poll drops an answer whose id it cannot find here.
    pending_.emplace(id, std::move(request));
    {
        std::lock_guard lock(alerts_->mutex);
        alerts_->jobs.push_back({id, std::move(texts), std::move(presenter)});
        // The thread starts with the first alert and then serves all later ones in turn, so one
        // native dialog is up at a time.
        if (!alerts_->thread.joinable())
            alerts_->thread = std::thread(&AlertQueue::Run, alerts_);
    }
    alerts_->wake.notify_one();
}

// Runs the alerts' callbacks on the calling thread. The answers are swapped out first so that no
// lock is held meanwhile: a callback that shows another alert takes the same mutex and would
// otherwise deadlock.
void SdlBackend::Poll() {
    std::deque<AlertQueue::Answer> answers;
    {
        std::lock_guard lock(alerts_->mutex);
        answers.swap(alerts_->answers);
    }
    // Taken out of the pending list before the callbacks run: they may show the next alert.
    for (AlertQueue::Answer& answer : answers) {
        auto it = pending_.find(answer.id);
        if (it == pending_.end())
            continue;  // forgotten by a world reset
        AlertRequest request = std::move(it->second);
        pending_.erase(it);
        if (!answer.outcome.error.empty()) {
            // Dismissing it instead would leave a question the game waits on unanswerable, and
            // asking again would fail again: it is asked in the window, as every later one.
            Log::Warning("Alert could not be shown natively (" + answer.outcome.error +
                         "): shown in the window");
            nativeAlertsFail_ = true;
            WindowAlert::Show(std::move(request));
            continue;
        }
        if (answer.outcome.button)
            AnswerAlert(request, *answer.outcome.button);
        else
            DismissAlert(request);
    }
}

// Leaves the answers in the queue for Poll to deliver. Returns at once if one is already there,
// and false if the time runs out first.
bool SdlBackend::WaitForAlertAnswer(std::chrono::milliseconds timeout) {
    std::unique_lock lock(alerts_->mutex);
    return alerts_->answered.wait_for(lock, timeout, [&] { return !alerts_->answers.empty(); });
}

bool SdlBackend::OpenURL(const std::string& url) {
    // Recorded before the check, so refused addresses are in the journal too.
    journal_.RecordOpenedURL(url);
    if (!Browser::IsOpenable(url) && !Browser::IsShippedPageAddress(url)) {
        Log::Warning("Refused to open address: " + url);
        return false;
    }
    Log::Info("Opening address: " + url);
    bool opened = opener_ ? opener_(url) : SDL_OpenURL(url.c_str()) == 0;
    if (!opened)
        Log::Error("Could not open address: " + url +
                   (opener_ ? "" : std::string(" (") + SDL_GetError() + ")"));
    return opened;
}

NetworkReachability SdlBackend::internetReachability() {
    if (reachabilityOverride_)
        return *reachabilityOverride_;
    std::uint64_t now = SDL_GetTicks64();
    // Asks the system at most once a second: checked at 5000 ms, the answer is reused up to 5999
    // and renewed at 6000. The flag forces the first check, when there is no earlier time to
    // compare with.
    if (!reachabilityKnown_ || now - reachabilityCheckedMs_ >= 1000) {
        reachability_ = Reachability::Current();
        reachabilityCheckedMs_ = now;
        reachabilityKnown_ = true;
    }
    return reachability_;
}

bool SdlBackend::CaptureScreen(const std::filesystem::path& path) {
    if (!capturer_) {
        Log::Error("screenshot: no window to capture");
        return false;
    }
    if (capturer_(path))
        return true;
    Log::Error("screenshot: could not write " + path.string());
    return false;
}

void SdlBackend::OnWorldReset() {
    // Forgets the callbacks, which belong to the old world. A dialog already on screen stays up,
    // but ids are not reused, so Poll finds no request for its answer and ignores it.
    pending_.clear();
    {
        std::lock_guard lock(alerts_->mutex);
        alerts_->jobs.clear();
        alerts_->answers.clear();
    }
    audio_.StopAll();
    journal_.Clear();
}

}  // namespace engine::sdl
