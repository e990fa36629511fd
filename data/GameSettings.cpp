// Reading the settings catalog's values from JSON, with messages naming the file and field.
#include "data/GameSettings.h"

#include "data/ColorSymbols.h"
#include "data/JsonReader.h"

using StandardAssets::FieldPath;
using StandardAssets::JsonReader;
using Json = JsonReader::Json;

namespace {

// Turns the settings JSON into a GameSettings. Load parses the document, refuses unknown keys,
// fills the plain values, then the lists and nested objects through the Read helpers, and ends
// with Validate, which checks the values against each other. One JsonReader is passed through all
// the helpers and carries the error message; a helper returns false on failure, its callers stop
// at once, and Load hands that message out. Optional keys that are absent leave the defaults of
// the structs standing, while colorDatas and the colour and materials of its entries are required.
bool ReadColor(JsonReader& r, const Json& value, const FieldPath& field, engine::Color& out) {
    std::string text;
    if (!r.ReadString(value, field, text))
        return false;
    // The text is parsed apart from `out`, so a malformed colour leaves the caller's default
    // untouched.
    auto parsed = engine::Color::FromHex(text);
    if (!parsed) {
        r.Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
        return false;
    }
    out = *parsed;
    return true;
}

// An absent key counts as success and leaves `out` as it was, which is how the defaults survive. A
// key that is present must hold exactly three numbers.
bool ReadVector3(JsonReader& r, const Json& object, const FieldPath& parent, const char* key,
                 engine::Vector3& out) {
    const Json* value = JsonReader::Find(object, key);
    if (value == nullptr)
        return true;
    const FieldPath field = parent.Key(key);
    if (!r.ExpectArray(*value, field))
        return false;
    if (value->size() != 3) {
        r.Fail(field, "expected 3 numbers, found " + std::to_string(value->size()));
        return false;
    }
    // The numbers are gathered here first so that `out` changes only when all three could be read;
    // a bad third number does not leave a half-written vector.
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!r.ReadFloat((*value)[i], field.Index(i), xyz[i]))
            return false;
    }
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
}

// Unlike ReadVector3, the key is required. Each colour in the array becomes one material named by
// prefix and position: three colours under the prefix "Cart RED" give "Cart RED 0", "Cart RED 1"
// and "Cart RED 2". `minimum` is a lower bound only, so longer arrays are accepted whole.
bool ReadMaterials(JsonReader& r, const Json& object, const FieldPath& parent, const char* key,
                   const std::string& namePrefix, std::size_t minimum,
                   std::vector<engine::MaterialPtr>& out) {
    const Json* value = JsonReader::Find(object, key);
    const FieldPath field = parent.Key(key);
    if (value == nullptr) {
        r.Fail(field, "missing");
        return false;
    }
    if (!r.ExpectArray(*value, field))
        return false;
    if (value->size() < minimum) {
        r.Fail(field, "expected at least " + std::to_string(minimum) + " colours, found " +
                          std::to_string(value->size()));
        return false;
    }
    // Materials are appended as they are read, so a bad entry leaves the earlier ones in `out`;
    // this is harmless because Load discards the whole settings object on failure.
    for (std::size_t i = 0; i < value->size(); ++i) {
        engine::Color c;
        if (!ReadColor(r, (*value)[i], field.Index(i), c))
            return false;
        out.push_back(engine::Material::Create(namePrefix + " " + std::to_string(i), c));
    }
    return true;
}

// The single-colour counterpart of ReadMaterials: the key is required, and the material takes
// `name` without a number.
bool ReadMaterial(JsonReader& r, const Json& object, const FieldPath& parent, const char* key,
                  const std::string& name, engine::MaterialPtr& out) {
    const Json* value = JsonReader::Find(object, key);
    const FieldPath field = parent.Key(key);
    if (value == nullptr) {
        r.Fail(field, "missing");
        return false;
    }
    engine::Color c;
    if (!ReadColor(r, *value, field, c))
        return false;
    out = engine::Material::Create(name, c);
    return true;
}

// The colour is read before the materials because its name goes into theirs. The outline and
// effect colours may be left out; the five material keys may not.
bool ReadColorData(JsonReader& r, const Json& value, const FieldPath& field, ColorData& out) {
    if (!r.ExpectObject(value, field))
        return false;
    if (!r.RejectUnknownKeys(value, field,
                             {"color", "stickmanOutline", "vfxColor", "stickman", "stickmanDark", "cart",
                              "item", "itemDark", "symbol"})) {
        return false;
    }
    const Json* color = JsonReader::Find(value, "color");
    if (color == nullptr) {
        r.Fail(field.Key("color"), "missing");
        return false;
    }
    if (!r.ReadEnum(*color, field.Key("color"), out.color, &ParseColors, "colour"))
        return false;
    std::string name(ToString(out.color));
    // Without this key the outline stays opaque black, and without the next one the effect colour
    // stays white, as ColorData initialises them.
    if (const Json* v = JsonReader::Find(value, "stickmanOutline")) {
        if (!ReadColor(r, *v, field.Key("stickmanOutline"), out.stickmanOutline))
            return false;
    }
    if (const Json* v = JsonReader::Find(value, "vfxColor")) {
        if (!ReadColor(r, *v, field.Key("vfxColor"), out.vfxColor))
            return false;
    }
    if (!r.StringField(value, field, "symbol", out.symbol))
        return false;
    // An empty symbol passes here because the uncoloured entry has none; Validate later demands
    // one for the other colours. A non-empty symbol must be known, and the message lists the known
    // names to choose from.
    if (!out.symbol.empty() && !ColorSymbols::Exists(out.symbol)) {
        std::string known;
        for (std::string_view n : ColorSymbols::Names())
            known += (known.empty() ? "" : ", ") + std::string(n);
        r.Fail(field.Key("symbol"), "unknown symbol \"" + out.symbol + "\" (known: " + known + ")");
        return false;
    }
    // The chain stops at the first failure, so its message is the one reported. The numbers are
    // the fewest materials accepted: a "cart" array with two colours fails with "expected at least
    // 3 colours, found 2".
    return ReadMaterial(r, value, field, "stickman", "Stickman " + name, out.stickmanMat) &&
           ReadMaterial(r, value, field, "stickmanDark", "Stickman dark " + name, out.stickmanDarkMat) &&
           ReadMaterials(r, value, field, "cart", "Cart " + name, 3, out.cartMaterials) &&
           ReadMaterials(r, value, field, "item", "Item " + name, 2, out.itemMaterials) &&
           ReadMaterials(r, value, field, "itemDark", "Item dark " + name, 2, out.itemDarkMaterials);
}

bool ReadObstacleLooks(JsonReader& r, const Json& value, ObstacleLooks& out) {
    const FieldPath field = "obstacleLooks";
    if (!r.ExpectObject(value, field))
        return false;
    // Pairs each key with the field it fills, so the loop below can treat them alike. The key list
    // given to RejectUnknownKeys has to match this table: a key only in the table would be refused
    // in the file, and one only in that list would be accepted and ignored.
    const std::pair<const char*, engine::Color*> colors[] = {
        {"chainLink", &out.chainLink},
        {"chainLinkOutline", &out.chainLinkOutline},
        {"hiddenShelf", &out.hiddenShelf},
        {"hiddenShelfBand", &out.hiddenShelfBand},
        {"hiddenShelfMark", &out.hiddenShelfMark},
    };
    if (!r.RejectUnknownKeys(
            value, field,
            {"chainLink", "chainLinkOutline", "hiddenShelf", "hiddenShelfBand", "hiddenShelfMark"}))
        return false;
    // Each colour is optional; one that is absent keeps its ObstacleLooks default.
    for (const auto& [key, color] : colors) {
        if (const Json* v = JsonReader::Find(value, key)) {
            if (!ReadColor(r, *v, field.Key(key), *color))
                return false;
        }
    }
    return true;
}

// Checks only the shape of one entry. Whether its unlockLevel fits the entries around it is
// decided in Validate, once the whole list is known.
bool ReadFeature(JsonReader& r, const Json& value, const FieldPath& field, FeatureData& out) {
    if (!r.ExpectObject(value, field))
        return false;
    if (!r.RejectUnknownKeys(value, field, {"featureName", "icon", "white", "green", "unlockLevel"}))
        return false;
    return r.StringField(value, field, "featureName", out.featureName) &&
           r.StringField(value, field, "icon", out.icon) && r.StringField(value, field, "white", out.white) &&
           r.StringField(value, field, "green", out.green) &&
           r.Int32Field(value, field, "unlockLevel", out.unlockLevel);
}

// Starts from the CameraPose defaults in `out`, so an entry that gives only a position keeps the
// default rotation of 55, 0, 0.
bool ReadCameraPose(JsonReader& r, const Json& value, const FieldPath& field, CameraPose& out) {
    if (!r.ExpectObject(value, field))
        return false;
    if (!r.RejectUnknownKeys(value, field, {"position", "rotation", "orthographicSize"}))
        return false;
    return ReadVector3(r, value, field, "position", out.position) &&
           ReadVector3(r, value, field, "rotation", out.rotation) &&
           r.FloatField(value, field, "orthographicSize", out.orthographicSize);
}

// Fills `out` over the CameraSettings defaults and checks types only; ranges such as the field of
// view are left to Validate.
bool ReadCamera(JsonReader& r, const Json& value, const FieldPath& field, CameraSettings& out) {
    if (!r.ExpectObject(value, field))
        return false;
    if (!r.RejectUnknownKeys(
            value, field,
            {"defaultFOV", "defaultAspect", "types", "fitBoard", "topBar", "margin", "spaceAbove",
             "maxSpaceAbove", "frontRowClear", "framedShelfRows", "framedStickmanRows"})) {
        return false;
    }
    // Each reader returns false on failure, so this condition turns true at the first bad field
    // and the later ones are not read.
    if (!r.FloatField(value, field, "defaultFOV", out.defaultFOV) ||
        !r.FloatField(value, field, "defaultAspect", out.defaultAspect) ||
        !r.BoolField(value, field, "fitBoard", out.fitBoard) ||
        !r.FloatField(value, field, "topBar", out.topBar) ||
        !r.FloatField(value, field, "margin", out.margin) ||
        !r.FloatField(value, field, "spaceAbove", out.spaceAbove) ||
        !r.FloatField(value, field, "maxSpaceAbove", out.maxSpaceAbove) ||
        !r.FloatField(value, field, "frontRowClear", out.frontRowClear) ||
        !r.Int32Field(value, field, "framedShelfRows", out.framedShelfRows) ||
        !r.Int32Field(value, field, "framedStickmanRows", out.framedStickmanRows)) {
        return false;
    }
    if (const Json* types = JsonReader::Find(value, "types")) {
        const FieldPath typesField = field.Key("types");
        if (!r.ExpectArray(*types, typesField))
            return false;
        // The list starts with four built-in poses. Without clearing it, the file's poses would be
        // added behind them and four authored types would become eight, which Validate refuses.
        // When the key is absent, the built-in four remain.
        out.types.clear();
        for (std::size_t i = 0; i < types->size(); ++i) {
            CameraPose pose;
            if (!ReadCameraPose(r, (*types)[i], typesField.Index(i), pose))
                return false;
            out.types.push_back(pose);
        }
    }
    return true;
}

}  // namespace

// Builds the settings in a local and returns them only after Validate has passed, so a caller does
// not receive a partly filled object.
std::optional<GameSettings> GameSettings::Load(const std::filesystem::path& file, std::string* error) {
    JsonReader r(file.string());
    GameSettings s;
    // Shared exit for every failure: it copies the reader's message out when the caller wants it.
    // The failure has to be recorded in the reader before this is called, or the message would say
    // nothing about it.
    auto fail = [&]() -> std::optional<GameSettings> {
        if (error != nullptr)
            *error = r.error();
        return std::nullopt;
    };
    auto text = r.ReadFile(file);
    if (!text)
        return fail();
    auto doc = r.ParseDocument(*text);
    if (!doc || !r.ExpectObject(*doc, ""))
        return fail();
    const Json& d = *doc;
    // A misspelt key stops the load here instead of silently leaving a default in force. A new
    // setting needs its key in this list as well as a read below.
    if (!r.RejectUnknownKeys(d, "", {"moveSpeed",         "shelfSpeed",        "rotationSpeed",
                                     "itemMoveDuration",  "itemMoveSpeed",     "itemDelay",
                                     "shelfDelay",        "objectDoneDelay",   "slotCost",
                                     "undoCost",          "slotGap",           "slotStartPos_Z",
                                     "topHorizontalGap",  "topVerticalGap045", "topVerticalGap040",
                                     "topVerticalGap035", "topPosition045",    "topPosition040",
                                     "topPosition035",    "topRotation",       "bottomHorizontalGap",
                                     "bottomVerticalGap", "bottomStartPos_Z",  "colorDatas",
                                     "features",          "tutorialLevels",    "camera",
                                     "obstacleLooks"})) {
        return fail();
    }
    // Joined with && so that reading stops at the first bad value and the reader's message belongs
    // to that field.
    bool ok =
        r.FloatField(d, "", "moveSpeed", s.moveSpeed) && r.FloatField(d, "", "shelfSpeed", s.shelfSpeed) &&
        r.FloatField(d, "", "rotationSpeed", s.rotationSpeed) &&
        r.FloatField(d, "", "itemMoveDuration", s.itemMoveDuration) &&
        r.FloatField(d, "", "itemMoveSpeed", s.itemMoveSpeed) &&
        r.FloatField(d, "", "itemDelay", s.itemDelay) && r.FloatField(d, "", "shelfDelay", s.shelfDelay) &&
        r.FloatField(d, "", "objectDoneDelay", s.objectDoneDelay) &&
        r.Int32Field(d, "", "slotCost", s.slotCost) && r.Int32Field(d, "", "undoCost", s.undoCost) &&
        r.FloatField(d, "", "slotGap", s.slotGap) &&
        r.FloatField(d, "", "slotStartPos_Z", s.slotStartPos_Z) &&
        r.FloatField(d, "", "topHorizontalGap", s.topHorizontalGap) &&
        r.FloatField(d, "", "topVerticalGap045", s.topVerticalGap045) &&
        r.FloatField(d, "", "topVerticalGap040", s.topVerticalGap040) &&
        r.FloatField(d, "", "topVerticalGap035", s.topVerticalGap035) &&
        ReadVector3(r, d, "", "topPosition045", s.topPosition045) &&
        ReadVector3(r, d, "", "topPosition040", s.topPosition040) &&
        ReadVector3(r, d, "", "topPosition035", s.topPosition035) &&
        ReadVector3(r, d, "", "topRotation", s.topRotation) &&
        r.FloatField(d, "", "bottomHorizontalGap", s.bottomHorizontalGap) &&
        r.FloatField(d, "", "bottomVerticalGap", s.bottomVerticalGap) &&
        r.FloatField(d, "", "bottomStartPos_Z", s.bottomStartPos_Z);
    if (!ok)
        return fail();

    // Paths for the list fields, kept so that each element's position can be added to messages, as
    // in colorDatas[2].
    const FieldPath colorDatasField = "colorDatas", featuresField = "features",
                    tutorialLevelsField = "tutorialLevels";
    // The one required top-level key; features, tutorialLevels, camera and obstacleLooks may be
    // absent. An empty array gets through here but fails in Validate, which wants an entry for
    // every colour.
    const Json* colors = JsonReader::Find(d, "colorDatas");
    if (colors == nullptr) {
        r.Fail("colorDatas", "missing");
        return fail();
    }
    if (!r.ExpectArray(*colors, "colorDatas"))
        return fail();
    for (std::size_t i = 0; i < colors->size(); ++i) {
        ColorData data;
        if (!ReadColorData(r, (*colors)[i], colorDatasField.Index(i), data))
            return fail();
        s.colorDatas.push_back(std::move(data));
    }
    // Without this key the list stays empty, which Validate accepts.
    if (const Json* features = JsonReader::Find(d, "features")) {
        if (!r.ExpectArray(*features, "features"))
            return fail();
        for (std::size_t i = 0; i < features->size(); ++i) {
            FeatureData f;
            if (!ReadFeature(r, (*features)[i], featuresField.Index(i), f))
                return fail();
            s.features.push_back(std::move(f));
        }
    }
    // Only the numbers are read here. GameContent::Load compares how many there are with the
    // number of level files.
    if (const Json* levels = JsonReader::Find(d, "tutorialLevels")) {
        if (!r.ExpectArray(*levels, "tutorialLevels"))
            return fail();
        for (std::size_t i = 0; i < levels->size(); ++i) {
            std::int32_t n = 0;
            if (!r.ReadInt32((*levels)[i], tutorialLevelsField.Index(i), n))
                return fail();
            s.tutorialLevels.push_back(n);
        }
    }
    if (const Json* camera = JsonReader::Find(d, "camera")) {
        if (!ReadCamera(r, *camera, "camera", s.camera))
            return fail();
    }
    if (const Json* looks = JsonReader::Find(d, "obstacleLooks")) {
        if (!ReadObstacleLooks(r, *looks, s.obstacleLooks))
            return fail();
    }
    // Runs last because it compares fields with one another. Its message goes through the reader,
    // with no field path since the text already names the field, so it leaves by the same route as
    // the reading errors.
    std::string problem = s.Validate();
    if (!problem.empty()) {
        r.Fail("", problem);
        return fail();
    }
    return s;
}

// Returns the first problem found, not a list. It looks at the finished values rather than the
// JSON, so defaults kept for absent keys are checked as well.
std::string GameSettings::Validate() const {
    auto positive = [](float v) { return v > 0; };
    // Zero is refused for these as well as negative values. The names are repeated as text because
    // they begin the message, so a renamed field needs both changed.
    const std::pair<const char*, float> mustBePositive[] = {
        {"moveSpeed", moveSpeed},
        {"shelfSpeed", shelfSpeed},
        {"rotationSpeed", rotationSpeed},
        {"itemMoveSpeed", itemMoveSpeed},
        {"slotGap", slotGap},
        {"topHorizontalGap", topHorizontalGap},
        {"topVerticalGap045", topVerticalGap045},
        {"topVerticalGap040", topVerticalGap040},
        {"topVerticalGap035", topVerticalGap035},
        {"bottomHorizontalGap", bottomHorizontalGap},
        {"bottomVerticalGap", bottomVerticalGap},
    };
    for (const auto& [name, value] : mustBePositive) {
        if (!positive(value))
            return std::string(name) + ": must be greater than 0";
    }
    if (undoCost < 0)
        return "undoCost: must be 0 or more";
    // Checks the count whether the poses came from the file or are the built-in ones; an empty
    // "types" array ends here with "found 0".
    if (camera.types.size() != 4) {
        return "camera.types: expected 4 camera types (0 to 3), found " + std::to_string(camera.types.size());
    }
    // Both ends are excluded. The condition is written as a negated range so that a NaN, for which
    // each comparison is false, is refused too.
    if (!(camera.defaultFOV > 0 && camera.defaultFOV < 180))
        return "camera.defaultFOV: must be between 0 and 180";
    if (!(camera.defaultAspect > 0))
        return "camera.defaultAspect: must be greater than 0";
    // 1280 is the height of the interface design. The margin counts twice: with the defaults, 160
    // + 2 * 12 = 184 units are taken and 1096 remain for the board.
    if (!(camera.topBar >= 0 && camera.margin >= 0 && camera.topBar + 2 * camera.margin < 1280)) {
        return "camera.topBar, camera.margin: must be 0 or more and leave room for the board";
    }
    // A share of the spare height, so both ends are valid: 0 puts none of it above the board and 1
    // all of it, up to maxSpaceAbove.
    if (!(camera.spaceAbove >= 0 && camera.spaceAbove <= 1))
        return "camera.spaceAbove: must be between 0 and 1";
    if (!(camera.maxSpaceAbove >= 0))
        return "camera.maxSpaceAbove: must be 0 or more";
    // The cleared strip at the bottom and the top bar must not use up the height together; the
    // defaults take 300 + 160 = 460 of 1280.
    if (!(camera.frontRowClear >= 0 && camera.frontRowClear + camera.topBar < 1280)) {
        return "camera.frontRowClear: must be 0 or more and leave room under the top bar";
    }
    if (camera.framedShelfRows < 1 || camera.framedStickmanRows < 1) {
        return "camera.framedShelfRows, camera.framedStickmanRows: must be 1 or more";
    }
    for (std::size_t i = 0; i < camera.types.size(); ++i) {
        if (camera.types[i].orthographicSize < 0) {
            return "camera.types[" + std::to_string(i) +
                   "].orthographicSize: must be 0 (perspective) or more";
        }
    }
    // Each colour needs an entry, the uncoloured NULL_ included. When a colour is listed twice,
    // the first entry is the one examined for a symbol.
    for (Colors c : kAllColors) {
        const ColorData* entry = nullptr;
        for (const ColorData& d : colorDatas) {
            if (d.color == c && entry == nullptr)
                entry = &d;
        }
        if (entry == nullptr)
            return "colorDatas: no entry for colour " + std::string(ToString(c));
        // The uncoloured look needs an entry but no symbol, so the two symbol checks below are
        // skipped for it.
        if (c == Colors::NULL_)
            continue;
        if (entry->symbol.empty()) {
            return "colorDatas: " + std::string(ToString(c)) +
                   " has no symbol; colour-blind play needs one per colour";
        }
        for (const ColorData& d : colorDatas) {
            // Entries of the same colour are passed over, since otherwise an entry would clash
            // with itself. NULL_ entries may repeat a symbol used elsewhere.
            if (d.color != c && d.color != Colors::NULL_ && d.symbol == entry->symbol) {
                return "colorDatas: " + std::string(ToString(c)) + " and " + std::string(ToString(d.color)) +
                       " share the symbol \"" + entry->symbol + "\"; colour-blind play needs one per colour";
            }
        }
    }
    // Starts at the second entry, so a list of none or one passes. Levels must rise strictly: 3,
    // 5, 5 is refused at features[2], because 5 is not greater than 5.
    for (std::size_t i = 1; i < features.size(); ++i) {
        if (features[i].unlockLevel <= features[i - 1].unlockLevel) {
            return "features[" + std::to_string(i) + "].unlockLevel: must be greater than the one before";
        }
    }
    return {};
}
