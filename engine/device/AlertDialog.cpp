// Alert requests and the order in which an answer runs their callbacks.
#include "engine/device/AlertDialog.h"

#include "engine/backend/Backend.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Characters, not bytes: UTF-8 continuation bytes do not count.
int Width(std::string_view text) {
    int n = 0;
    for (char ch : text) {
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

// The byte length of the first `count` characters of `text`.
std::size_t BytesOf(std::string_view text, int count) {
    std::size_t i = 0;
    for (int n = 0; i < text.size(); ++i) {
        // The count goes up only at a lead byte, so the cut falls where the next character starts
        // and never splits one. For "aéb" and a count of 2, the lead bytes at 0 and 1 raise n to
        // 2, byte 2 is a continuation, and the loop stops at 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == count)
            break;
    }
    return i;
}

// Fills lines greedily and leaves the last one without a line break, which Wrap adds. Spaces are
// dropped and written back singly between words, so runs of them collapse. Needs columns of at
// least 1.
void WrapLine(std::string_view line, int columns, std::string& out) {
    std::string current;
    int width = 0;
    auto flush = [&] {
        out += current;
        out += '\n';
        current.clear();
        width = 0;
    };
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        std::string_view word =
            line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? line.size() : end + 1;
        if (word.empty())
            continue;
        // With 4 columns, "ab abcdefghij" gives "ab", "abcd" and "efgh", and "ij" stays as the
        // start of a line that later words may join.
        while (Width(word) > columns) {
            if (width > 0)
                flush();
            std::size_t cut = BytesOf(word, columns);
            current = std::string(word.substr(0, cut));
            width = columns;
            flush();
            word.remove_prefix(cut);
        }
        int w = Width(word);
        // The extra 1 is the joining space: "hello" and "world" need 11 columns, so at 10 the
        // second word moves down.
        if (width > 0 && width + 1 + w > columns)
            flush();
        if (width > 0) {
            current += ' ';
            ++width;
        }
        current += word;
        width += w;
    }
    out += current;
}

}  // namespace

std::string AlertDialog::Wrap(std::string_view text, int columns) {
    // At 0 columns WrapLine would cut zero bytes from a word and loop forever.
    if (columns < 1)
        columns = 1;
    std::string out;
    std::size_t at = 0;
    while (true) {
        std::size_t end = text.find('\n', at);
        WrapLine(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at), columns,
                 out);
        if (end == std::string_view::npos)
            break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

void AlertDialog::Show(AlertRequest request) {
    Backend::Current().ShowAlert(std::move(request));
}

void AlertDialog::Answer(const AlertRequest& request, AlertButton button) {
    AnswerAlert(request, button);
}

void AlertDialog::Dismiss(const AlertRequest& request) {
    DismissAlert(request);
}

}  // namespace engine
