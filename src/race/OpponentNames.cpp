/*
 * Holds the name and flag tables as compile-time arrays and hands them out as read-only spans. The
 * entries are views of string literals, so nothing is allocated or copied, and a caller may keep a
 * span or an entry for the whole run.
 */
#include "race/OpponentNames.h"

#include <array>

namespace race {

namespace {
// The size is written out, so it must change with the list: a surplus name fails to compile, while
// a shortfall fills the end with empty views that a draw could pick. Repeated names are separate
// entries. "Elijah" sits at indices 3 and 9, so an even draw gives it 2 chances in 200, and two
// different indices can still yield the same name.
constexpr std::array<std::string_view, 200> kNames{
    "Liam", "Noah", "Oliver", "Elijah", "James", "William", "Benjamin", "Lucas", "Henry", "Elijah", "Theodore",
    "Mateo", "Levi", "Sebastian", "Daniel", "Jack", "Michael", "Alexander", "Mateo", "Owen", "Asher", "Samuel",
    "Ethan", "Leo", "Jackson", "Mason", "Ezra", "Owen", "John", "Hudson", "Luca", "Aiden", "Joseph", "David",
    "Jacob", "Logan", "Ezra", "Luke", "Julian", "Gabriel", "Grayson", "Wyatt", "Matthew", "Maverick", "Dylan",
    "Jacob", "Isaac", "Elias", "Anthony", "Thomas", "Jayden", "Carter", "Santiago", "Ezekiel", "Matthew", "Charles",
    "Josiah", "Caleb", "Cooper", "Lincoln", "Miles", "Christopher", "Nathan", "Jayden", "Isaiah", "Kai", "Joshua",
    "Andrew", "Angel", "Adrian", "Cameron", "Nolan", "Cooper", "Waylon", "Jaxon", "Roman", "Eli", "Wesley", "Aaron",
    "Ian", "Christian", "Joshua", "Ryan", "Leonardo", "Brooks", "Axel", "Walker", "Jonathan", "Easton", "Everett",
    "Jaxon", "Olivia", "Emma", "Charlotte", "Amelia", "Sophia", "Mia", "Isabella", "Ava", "Ryan", "Evelyn", "Luna",
    "Harper", "Sofia", "Camila", "Eleanor", "Elizabeth", "Violet", "Everett", "Scarlett", "Emily", "Hazel", "Lily",
    "Gianna", "Aurora", "Penelope", "Aria", "Isabella", "Nora", "Chloe", "Ellie", "Mila", "Avery", "Layla",
    "Abigail", "Ella", "Eleanor", "Isla", "Eliana", "Nova", "Madison", "Zoe", "Ivy", "Grace", "Lucy", "Gianna",
    "Willow", "Emilia", "Riley", "Naomi", "Victoria", "Stella", "Elena", "Hannah", "Mila", "Valentina", "Maya",
    "Zoey", "Delilah", "Leah", "Lillian", "Paisley", "Genesis", "Nova", "Sadie", "Sophie", "Leilani", "Addison",
    "Natalie", "Josephine", "Alice", "Ruby", "Emilia", "Claire", "Everly", "Emery", "Adeline", "Maeve", "Audrey",
    "Autumn", "Athena", "Valentina", "Eden", "Iris", "Anna", "Eloise", "Jade", "Maria", "Caroline", "Quinn",
    "Genesis", "Kenji", "Yuki", "Aiko", "Hiro", "Sakura", "Ravi", "Priya", "Arjun", "Alice", "Ananya", "Chen",
    "Mei", "Wei", "Omar", "Amara", "Kofi", "Zara", "Audrey", "Tariq",
};

// The same size rule holds for these 44 entries. kWaitingFlag is not among them, so a flag drawn
// from this table can't be mistaken for an opponent who is still joining.
constexpr std::array<std::string_view, 44> kFlags{
    "flag_de", "flag_fr", "flag_it", "flag_ie", "flag_be", "flag_ng", "flag_ru", "flag_nl", "flag_at",
    "flag_pl", "flag_ua", "flag_id", "flag_eg", "flag_hu", "flag_bg", "flag_ee", "flag_lt", "flag_co",
    "flag_es", "flag_se", "flag_fi", "flag_dk", "flag_no", "flag_is", "flag_jp", "flag_bd", "flag_kr",
    "flag_ch", "flag_tr", "flag_cn", "flag_vn", "flag_us", "flag_gb", "flag_br", "flag_ca", "flag_in",
    "flag_mx", "flag_ar", "flag_pt", "flag_gr", "flag_ke", "flag_jm", "flag_au", "flag_za",
};
}  // namespace

// The span points at the static array itself and carries its length, so callers should take their
// range from size() and not from a fixed 200.
std::span<const std::string_view> OpponentNames() { return kNames; }
std::span<const std::string_view> OpponentFlags() { return kFlags; }

}  // namespace race
