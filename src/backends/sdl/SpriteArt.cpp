/*
 * Finds the drawing routine for a sprite by its name. NormaliseSpriteName reduces the spellings of
 * a name to one form, and the two lookups compare against that form exactly, so raw names should
 * pass through it first. IsShapeSprite picks out names that stand for plain shapes, while
 * FindSpriteArt returns a size, a painter and its argument from a fixed table or from a name
 * family. The name "pill" is known to both lookups, so the order in which a caller asks them
 * decides how it is drawn.
 */
#include "backends/sdl/SpriteArt.h"

#include <cctype>
#include <map>

#include "backends/sdl/SpriteArtKit.h"

namespace desktop {

namespace {
using namespace art;

// Flag codes come straight from sprite names and may be unknown to PaintFlag. When it turns one
// down, the checkered flag is painted in its place.
void PaintFlagEntry(Painter& p, std::string_view code) {
    if (!PaintFlag(p, code)) PaintFlag(p, "checkered");
}

// One table row, which FindSpriteArt copies field by field into its result. The size gives the
// proportions as well: streaks and flags are 2 by 1, cups 2 by 2.
struct Entry {
    int w, h;
    void (*paint)(Painter&, std::string_view);
    // Picks a variant within a painter, such as "left" for PaintArrow or "open" for PaintLock.
    // Rows without a variant use an empty string rather than null, so the argument can be read
    // without a check.
    const char* arg;
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The transparent std::less<> lets find take a string_view without building a string.
const std::map<std::string, Entry, std::less<>>& Catalogue() {
    // Keys must be in the form NormaliseSpriteName produces: lower case, with underscores and
    // without the affixes it strips. A key such as "icon_coin" would never match a normalised
    // name. Several names may share a painter, but names that look alike may not: "sound_off" uses
    // PaintSoundSwitch and "mute" uses PaintSound. If a key is listed twice, the map keeps the
    // first row and drops the other without a warning.
    static const std::map<std::string, Entry, std::less<>> table = {
        {"circle", {1, 1, PaintCircle, ""}}, {"dot", {1, 1, PaintCircle, ""}}, {"knob", {1, 1, PaintCircle, ""}},
        {"ring", {1, 1, PaintRing, ""}}, {"soft", {1, 1, PaintSoft, ""}}, {"glow", {1, 1, PaintSoft, ""}},
        {"particle", {1, 1, PaintSoft, ""}}, {"dust", {1, 1, PaintSmoke, ""}}, {"smoke", {1, 1, PaintSmoke, ""}},
        {"cloud", {1, 1, PaintSmoke, ""}}, {"spark", {1, 1, PaintSpark, ""}}, {"sparkle", {1, 1, PaintSpark, ""}},
        {"streak", {2, 1, PaintStreak, ""}}, {"speed_line", {2, 1, PaintStreak, ""}}, {"line", {2, 1, PaintStreak, ""}},
        {"wind", {2, 1, PaintStreak, ""}}, {"star", {1, 1, PaintStar, ""}},
        {"tick", {1, 1, PaintTick, ""}}, {"check", {1, 1, PaintTick, ""}}, {"checkmark", {1, 1, PaintTick, ""}},
        {"ok", {1, 1, PaintTick, ""}}, {"tick_circle", {1, 1, PaintTickCircle, ""}},
        {"check_circle", {1, 1, PaintTickCircle, ""}}, {"bought", {1, 1, PaintTickCircle, ""}},
        {"cross", {1, 1, PaintCross, ""}}, {"close", {1, 1, PaintCross, ""}}, {"x", {1, 1, PaintCross, ""}},
        {"close_circle", {1, 1, PaintCloseCircle, ""}}, {"close_button", {1, 1, PaintCloseCircle, ""}},
        {"plus", {1, 1, PaintPlus, ""}}, {"add", {1, 1, PaintPlus, ""}}, {"minus", {1, 1, PaintMinus, ""}},
        {"arrow", {1, 1, PaintArrow, "right"}}, {"arrow_right", {1, 1, PaintArrow, "right"}},
        {"arrow_left", {1, 1, PaintArrow, "left"}}, {"arrow_up", {1, 1, PaintArrow, "up"}},
        {"arrow_down", {1, 1, PaintArrow, "down"}}, {"next", {1, 1, PaintChevron, "right"}},
        {"prev", {1, 1, PaintChevron, "left"}}, {"back", {1, 1, PaintChevron, "left"}},
        {"chevron", {1, 1, PaintChevron, "right"}}, {"chevron_right", {1, 1, PaintChevron, "right"}},
        {"chevron_left", {1, 1, PaintChevron, "left"}}, {"chevron_up", {1, 1, PaintChevron, "up"}},
        {"chevron_down", {1, 1, PaintChevron, "down"}},
        {"play", {1, 1, PaintPlay, ""}}, {"lock", {1, 1, PaintLock, ""}}, {"locked", {1, 1, PaintLock, ""}},
        {"padlock", {1, 1, PaintLock, ""}}, {"unlock", {1, 1, PaintLock, "open"}}, {"unlocked", {1, 1, PaintLock, "open"}},
        {"infinity", {1, 1, PaintInfinity, ""}}, {"infinite", {1, 1, PaintInfinity, ""}},
        {"clock", {1, 1, PaintClock, ""}}, {"timer", {1, 1, PaintClock, ""}}, {"time", {1, 1, PaintClock, ""}},
        {"stopwatch", {1, 1, PaintClock, ""}}, {"gear", {1, 1, PaintGear, ""}}, {"settings", {1, 1, PaintGear, ""}},
        {"cog", {1, 1, PaintGear, ""}}, {"runner", {1, 1, PaintRunner, ""}}, {"run", {1, 1, PaintRunner, ""}},
        {"silhouette", {1, 1, PaintRunner, ""}}, {"character", {1, 1, PaintRunner, ""}},
        {"hand", {1, 1, PaintHand, ""}}, {"finger", {1, 1, PaintHand, ""}}, {"tap", {1, 1, PaintHand, ""}},
        {"pointer", {1, 1, PaintHand, ""}}, {"sound", {1, 1, PaintSound, ""}}, {"sound_on", {1, 1, PaintSoundSwitch, ""}},
        {"speaker", {1, 1, PaintSound, ""}}, {"sound_off", {1, 1, PaintSoundSwitch, "off"}}, {"mute", {1, 1, PaintSound, "off"}},
        {"music", {1, 1, PaintMusic, ""}}, {"vibration", {1, 1, PaintVibration, ""}}, {"vibrate", {1, 1, PaintVibration, ""}},
        {"haptic", {1, 1, PaintVibration, ""}}, {"haptics", {1, 1, PaintVibration, ""}}, {"home", {1, 1, PaintHome, ""}},
        {"spinner", {1, 1, PaintSpinner, ""}}, {"loading", {1, 1, PaintSpinner, ""}}, {"info", {1, 1, PaintInfo, ""}},
        {"shine", {2, 2, PaintShine, ""}}, {"rays", {2, 2, PaintShine, ""}}, {"burst", {2, 2, PaintShine, ""}},
        {"vignette", {2, 2, PaintVignette, ""}}, {"warning_vignette", {2, 2, PaintVignette, ""}},
        {"gradient", {1, 1, PaintGradient, ""}}, {"shadow", {1, 1, PaintShadow, ""}},
        {"coin", {1, 1, PaintCoin, ""}}, {"money", {1, 1, PaintCoin, ""}}, {"gold", {1, 1, PaintCoin, ""}},
        {"cash", {1, 1, PaintCoin, ""}}, {"coins", {1, 1, PaintCoins, ""}}, {"income", {1, 1, PaintCoins, ""}},
        {"money_stack", {1, 1, PaintCoins, ""}}, {"ad", {1, 1, PaintAdBadge, ""}}, {"ads", {1, 1, PaintAdBadge, ""}},
        {"ad_badge", {1, 1, PaintAdBadge, ""}}, {"play_badge", {1, 1, PaintAdBadge, ""}}, {"rewarded", {1, 1, PaintAdBadge, ""}},
        {"video", {1, 1, PaintAdBadge, ""}}, {"watch", {1, 1, PaintAdBadge, ""}}, {"rw", {1, 1, PaintAdBadge, ""}},
        {"heart", {1, 1, PaintHeart, ""}}, {"stamina", {1, 1, PaintHeart, ""}}, {"health", {1, 1, PaintHeart, ""}},
        {"bolt", {1, 1, PaintBolt, ""}}, {"lightning", {1, 1, PaintBolt, ""}}, {"speed", {1, 1, PaintBolt, ""}},
        {"energy", {1, 1, PaintBolt, ""}}, {"super_speed", {1, 1, PaintBolt, ""}}, {"sprint", {1, 1, PaintBolt, ""}},
        {"shield", {1, 1, PaintShield, ""}}, {"block", {1, 1, PaintShield, ""}}, {"block_others", {1, 1, PaintShield, ""}},
        {"slow", {1, 1, PaintShield, ""}}, {"pill", {1, 1, PaintPill, ""}}, {"steroid", {1, 1, PaintPill, ""}},
        {"stamina_steroid", {1, 1, PaintPill, ""}}, {"syringe", {1, 1, PaintPill, ""}},
        {"drink", {1, 1, PaintDrink, ""}}, {"energy_drink", {1, 1, PaintDrink, ""}}, {"can", {1, 1, PaintDrink, ""}},
        {"tutorial_hand", {1, 1, PaintHand, ""}}, {"tutorial_hand_up", {1, 1, PaintHand, "up"}},
        {"tutorial_hand_down", {1, 1, PaintHand, "down"}}, {"tutorial_hand_tap", {1, 1, PaintHand, "tap"}},
        {"tutorial_hand_hold", {1, 1, PaintHand, "hold"}}, {"hand_down", {1, 1, PaintHand, "down"}},
        {"ad_play", {1, 1, PaintAdBadge, ""}}, {"offer_auto_run", {1, 1, PaintAutoRun, ""}},
        {"auto_run", {1, 1, PaintAutoRun, ""}}, {"offer_double_income", {1, 1, PaintDoubleIncome, ""}},
        {"double_income", {1, 1, PaintDoubleIncome, ""}}, {"offer_infinite_stamina", {2, 2, PaintInfiniteStamina, ""}},
        {"infinite_stamina", {2, 2, PaintInfiniteStamina, ""}}, {"skill_sprint", {1, 1, PaintBoltSymbol, ""}},
        {"skill_speed", {1, 1, PaintBoltSymbol, ""}}, {"skill_block", {1, 1, PaintShieldSymbol, ""}},
        {"skill_stamina", {1, 1, PaintPillSymbol, ""}}, {"haptic_on", {1, 1, PaintHapticSwitch, ""}},
        {"haptic_off", {1, 1, PaintHapticSwitch, "off"}}, {"vibration_off", {1, 1, PaintHapticOff, ""}},
        {"crown", {1, 1, PaintCrown, ""}}, {"level", {1, 1, PaintCrown, ""}}, {"team", {1, 1, PaintCrown, ""}},
        {"team_level", {1, 1, PaintCrown, ""}}, {"chest", {1, 1, PaintChest, ""}}, {"gem", {1, 1, PaintGem, ""}},
        {"diamond", {1, 1, PaintGem, ""}}, {"upgrade", {1, 1, PaintUpgrade, ""}},
        {"cup", {2, 2, PaintCup, "gold"}}, {"trophy", {2, 2, PaintCup, "gold"}}, {"cup_gold", {2, 2, PaintCup, "gold"}},
        {"cup_silver", {2, 2, PaintCup, "silver"}}, {"cup_bronze", {2, 2, PaintCup, "bronze"}},
        {"cup1", {2, 2, PaintCup, "gold"}}, {"cup2", {2, 2, PaintCup, "silver"}}, {"cup3", {2, 2, PaintCup, "bronze"}},
        {"gold_cup", {2, 2, PaintCup, "gold"}}, {"silver_cup", {2, 2, PaintCup, "silver"}},
        {"bronze_cup", {2, 2, PaintCup, "bronze"}}, {"medal", {1, 1, PaintMedal, "gold"}},
        {"medal_gold", {1, 1, PaintMedal, "gold"}}, {"medal_silver", {1, 1, PaintMedal, "silver"}},
        {"medal_bronze", {1, 1, PaintMedal, "bronze"}},
        {"treadmill", {2, 2, PaintTreadmill, "1"}},
        {"flag", {2, 1, PaintFlagEntry, "checkered"}}, {"finish", {2, 1, PaintFlagEntry, "checkered"}},
        {"checkered", {2, 1, PaintFlagEntry, "checkered"}}, {"finish_flag", {2, 1, PaintFlagEntry, "checkered"}},
    };
    return table;
}
}  // namespace

// Traced on "UI_Icon-Coin.Sprite": the first loop gives "ui_icon_coin_sprite", the prefixes come
// off to leave "coin_sprite", and the suffix goes to leave "coin".
std::string NormaliseSpriteName(std::string_view name) {
    std::string s;
    for (char c : name) {
        // Separators are unified before any affix is tested, so "icon-coin" and "icon coin" lose
        // their prefix just as "icon_coin" does.
        if (c == '-' || c == ' ' || c == '.') c = '_';
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes outside ASCII have where char is signed.
        s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    auto strip = [&s](std::string_view affix, bool prefix) {
        // A name no longer than the affix is left alone, so "icon" stays "icon". Stripped to
        // nothing, it would count as a plain shape in IsShapeSprite.
        if (s.size() <= affix.size()) return;
        if (prefix && s.compare(0, affix.size(), affix) == 0) s.erase(0, affix.size());
        if (!prefix && s.compare(s.size() - affix.size(), affix.size(), affix) == 0) s.erase(s.size() - affix.size());
    };
    // Each affix is tried once, in this order. "ui_icon_coin" loses both prefixes, while
    // "icon_ui_coin" keeps "ui_coin", because the test for "ui_" has already passed.
    strip("ui_", true);
    strip("icon_", true);
    strip("sprite_", true);
    strip("_icon", false);
    strip("_sprite", false);
    // The bare form comes after "_icon", so that "coin_icon" gives "coin" and not "coin_". It is
    // there for names written together, such as "coinicon".
    strip("icon", false);
    return s;
}

// Expects a normalised name and matches it whole, apart from the two families at the end: "card"
// and "card_blue" are shapes, "cardboard" is not. The empty name is one too, so an image without a
// sprite name counts as a plain shape.
bool IsShapeSprite(const std::string& n) {
    static const char* shapes[] = {"", "panel", "button", "track", "rect", "square", "rounded", "roundrect",
                                   "white", "bar", "fill", "background", "bg", "card", "frame", "pill", "box",
                                   "slot", "tab", "tile", "uisprite", "none"};
    for (const char* s : shapes)
        if (n == s) return true;
    // Card and stage faces take their colour from the Image (the content swaps the name per look).
    return n.rfind("card_", 0) == 0 || n.rfind("stage_", 0) == 0;
}

// Exact names win over the families, so a table row can override a single member of a family. A
// name that fits neither gives a default SpriteArt, which callers have to tell apart from a real
// match.
SpriteArt FindSpriteArt(const std::string& n) {
    const auto& table = Catalogue();
    if (auto it = table.find(n); it != table.end())
        return {it->second.w, it->second.h, it->second.paint, it->second.arg};
    // Families with an argument: flag_xx, treadmill_n / treadmilln, cup_n.
    auto starts = [&n](std::string_view p) { return n.size() > p.size() && n.compare(0, p.size(), p) == 0; };
    // Everything after the five characters of the prefix is the code, so "flag_fr" passes "fr". A
    // bare "flag_" is no match, since the prefix test wants at least one more character.
    if (starts("flag_")) return {2, 1, PaintFlagEntry, n.substr(5)};
    if (starts("treadmill")) {
        // Nine is the length of "treadmill". With the optional underscore removed, "treadmill_2"
        // and "treadmill2" both leave "2".
        std::string rest = n.substr(9);
        if (!rest.empty() && rest[0] == '_') rest.erase(0, 1);
        // Without a leading digit, as in "treadmill_old", the name falls through to the default
        // result. Only the first digit is read, so levels have to stay in single figures.
        if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
            // The number is the record's treadmill level, 0 (basic) to 3 (gold).
            int v = rest[0] - '0';
            // The painter counts from 1, so level 0 becomes "1" and level 3 becomes "4"; higher
            // digits are held at "4". The plain "treadmill" row passes "1" and so looks the same
            // as level 0.
            return {2, 2, PaintTreadmill, std::string(1, static_cast<char>('1' + std::min(v, 3)))};
        }
    }
    return {};
}

}  // namespace desktop
