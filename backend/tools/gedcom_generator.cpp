// Writes a synthetic, deterministic GEDCOM file of a given number of people, for benchmarks and
// manual trials: lineages over several generations, births, baptisms, marriages, deaths and
// burials with dates and real place names of several countries, name variants, sources with
// repositories, citations, notes (inline and shared) and media references.
//
//   gedcom_generator PEOPLE OUTPUT.ged [SEED]

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace {

// Used when SEED is not given, so two runs with the same PEOPLE produce the same file.
constexpr std::uint64_t default_seed = 20240611;

// Places are stored everywhere as indexes into this array, drawn with below(std::size(places)).
// Changing its length or order changes every generated file for a given seed.
constexpr std::string_view places[] = {
    "Bergen, Hordaland, Norway",
    "Trondheim, Sør-Trøndelag, Norway",
    "Stavanger, Rogaland, Norway",
    "Göteborg, Västra Götaland, Sweden",
    "Uppsala, Uppsala län, Sweden",
    "Löderup, Skåne, Sweden",
    "Odense, Fyn, Denmark",
    "Aarhus, Midtjylland, Denmark",
    "Ribe, Syddanmark, Denmark",
    "Hamburg, Germany",
    "Münster, Nordrhein-Westfalen, Germany",
    "Würzburg, Bayern, Germany",
    "Leipzig, Sachsen, Germany",
    "Cork, County Cork, Ireland",
    "Galway, County Galway, Ireland",
    "Kilkenny, County Kilkenny, Ireland",
    "York, Yorkshire, England",
    "Norwich, Norfolk, England",
    "Bristol, Gloucestershire, England",
    "Perth, Perthshire, Scotland",
    "Inverness, Highland, Scotland",
    "Lyon, Rhône, France",
    "Rennes, Ille-et-Vilaine, France",
    "Besançon, Doubs, France",
    "Kraków, Małopolskie, Poland",
    "Poznań, Wielkopolskie, Poland",
    "Gdańsk, Pomorskie, Poland",
    "Leiden, Zuid-Holland, Netherlands",
    "Groningen, Netherlands",
    "Brugge, West-Vlaanderen, Belgium",
    "Bergamo, Lombardia, Italy",
    "Lucca, Toscana, Italy",
    "Porto, Portugal",
    "Boston, Massachusetts, USA",
    "Milwaukee, Wisconsin, USA",
    "Minneapolis, Minnesota, USA",
    "Decorah, Iowa, USA",
    "Toronto, Ontario, Canada",
    "Winnipeg, Manitoba, Canada",
    "Halifax, Nova Scotia, Canada",
    "Melbourne, Victoria, Australia",
    "Ballarat, Victoria, Australia",
    "Dunedin, Otago, New Zealand",
};

struct NamePair {
    std::string_view name;
    std::string_view variant;  // another spelling or an anglicised form
};

// Names are paired with a variant that the person writer may emit as an "aka" NAME line.
constexpr NamePair male_names[] = {
    {"Johan", "John"},   {"Anders", "Andrew"},   {"Carl", "Charles"},        {"Peder", "Peter"},
    {"Hans", "John"},    {"Wilhelm", "William"}, {"Jakob", "James"},         {"Olof", "Olaf"},
    {"Nils", "Neil"},    {"Erik", "Eric"},       {"Patrick", "Pádraig"},     {"Thomas", "Tom"},
    {"Jean", "John"},    {"Pierre", "Peter"},    {"Józef", "Joseph"},        {"Giovanni", "John"},
    {"Henrik", "Henry"}, {"Michael", "Mícheál"}, {"Friedrich", "Frederick"}, {"Lars", "Lawrence"},
};

// Some variants equal their name ("Ingrid"), so an aka line can repeat the primary name.
constexpr NamePair female_names[] = {
    {"Anna", "Ann"},        {"Maria", "Mary"},          {"Kristina", "Christina"},  {"Ingrid", "Ingrid"},
    {"Karin", "Catherine"}, {"Margaretha", "Margaret"}, {"Elisabeth", "Elizabeth"}, {"Brigid", "Bridget"},
    {"Johanna", "Joan"},    {"Sofie", "Sophia"},        {"Marie", "Mary"},          {"Agnieszka", "Agnes"},
    {"Giulia", "Julia"},    {"Helga", "Olga"},          {"Kathleen", "Caitlín"},    {"Ellen", "Helen"},
};

// Only husbands pass their surname on to children; each spouse draws a fresh one.
constexpr NamePair surnames[] = {
    {"Andersson", "Anderson"},  {"Hansen", "Hanson"},   {"Schmidt", "Smith"},  {"Müller", "Miller"},
    {"Nilsdotter", "Nilsson"},  {"O'Brien", "Brien"},   {"Murphy", "Murphey"}, {"Kowalski", "Kowalsky"},
    {"Dubois", "Wood"},         {"Rossi", "Ross"},      {"Jansen", "Johnson"}, {"Larsen", "Larson"},
    {"Berg", "Burg"},           {"Fischer", "Fisher"},  {"MacLeod", "McLeod"}, {"Walsh", "Welsh"},
    {"Lindqvist", "Lindquist"}, {"Nowak", "Novak"},     {"Peeters", "Peters"}, {"Sørensen", "Sorensen"},
    {"Öberg", "Oberg"},         {"Wagner", "Waggoner"}, {"Kelly", "Kelley"},   {"Bianchi", "White"},
};

constexpr std::string_view occupations[] = {
    "Farmer", "Fisherman", "Blacksmith", "Seamstress",    "Carpenter",        "Schoolteacher", "Sailor",
    "Miller", "Weaver",    "Merchant",   "Railway clerk", "Domestic servant", "Shoemaker",     "Midwife",
};

// GEDCOM month abbreviations, used by date() and the CHAN lines.
constexpr std::string_view months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

constexpr std::string_view causes[] = {"Consumption", "Fever", "Old age", "Childbed", "Drowning", "Influenza"};

// Population and Writer share one Random object, so the output depends on the exact order of every
// draw. Adding, removing or reordering a single draw changes the whole file for a given seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Plain modulo keeps the sequence identical on every standard library.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    // Both ends are included: between(18, 32) draws below(15) and gives 18..32. high must not be
    // below low.
    int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::size_t>(high - low) + 1)); }
    // chance(30) is true for draws 0..29 out of 100.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }

private:
    std::mt19937_64 engine_;
};

// A person's number is its index in people_ plus one; families and the writer use these numbers.
struct Person {
    bool male = false;
    NamePair given;
    NamePair surname;
    int birth_year = 0;
    int death_year = 0;  // 0 while living
    std::size_t birth_place = 0;
    std::size_t famc = 0;  // 1-based family number, 0 when none
    // The 1-based numbers of the families this person is a spouse in, in order of creation.
    std::vector<std::size_t> fams;
};

struct Family {
    std::size_t husband = 0;  // 1-based person numbers
    std::size_t wife = 0;
    std::vector<std::size_t> children;
    int marriage_year = 0;
    std::size_t place = 0;
};

// Grows the tree breadth-first. to_marry_ is a queue of person numbers, and each popped person
// gets one family: a new spouse and up to six children. Children who qualify are queued in turn.
// When the queue runs dry, a new founder starts another lineage. Growth stops once people_ reaches
// target_.
class Population {
public:
    Population(std::size_t target, Random& random) : target_(target), random_(random) {}

    void grow() {
        // Each pass adds at least one person, either a founder or a spouse in start_family, so the
        // loop ends.
        while (people_.size() < target_) {
            if (to_marry_.empty()) {
                // Founders are male, born 1680 to 1730, with a random surname and no parent
                // family.
                const std::size_t founder = add_person(true, random_.pick(surnames), random_.between(1680, 1730),
                                                       random_.below(std::size(places)), 0);
                to_marry_.push_back(founder);
            }
            const std::size_t person = to_marry_.front();
            to_marry_.pop_front();
            start_family(person);
        }
    }

    const std::vector<Person>& people() const { return people_; }
    const std::vector<Family>& families() const { return families_; }

private:
    // Returns the new person's 1-based number, which is the size after the push.
    std::size_t add_person(bool male, NamePair surname, int birth_year, std::size_t place, std::size_t famc) {
        Person person;
        person.male = male;
        person.given = male ? random_.pick(male_names) : random_.pick(female_names);
        person.surname = surname;
        person.birth_year = birth_year;
        person.birth_place = place;
        person.famc = famc;
        // People born in the last ninety years are often still living.
        if (birth_year < 1935 || random_.chance(30)) person.death_year = birth_year + random_.between(1, 95);
        // A death year past 2024 is cleared, so that person counts as living. For example, born
        // 1950 with a draw of 80 gives 2030, which becomes 0.
        if (person.death_year > 2024) person.death_year = 0;
        people_.push_back(person);
        return people_.size();
    }

    void start_family(std::size_t partner) {
        if (people_.size() >= target_) return;
        // This is a copy rather than a reference because add_person pushes into people_ and may
        // reallocate it.
        const Person first = people_[partner - 1];
        const int spouse_birth = first.birth_year + random_.between(-6, 8);
        // Most spouses come from a nearby place, some from far away.
        const std::size_t spouse_place = random_.chance(70) ? first.birth_place : random_.below(std::size(places));
        // The spouse has the opposite sex, a new surname and no parent family, so spouses never
        // link back into the tree.
        const std::size_t spouse = add_person(!first.male, random_.pick(surnames), spouse_birth, spouse_place, 0);

        Family family;
        family.husband = first.male ? partner : spouse;
        family.wife = first.male ? spouse : partner;
        // The marriage comes 18 to 32 years after the younger spouse's birth. For example, births
        // in 1700 and 1705 give a marriage year of 1723 to 1737.
        family.marriage_year = std::max(first.birth_year, spouse_birth) + random_.between(18, 32);
        family.place = random_.chance(80) ? first.birth_place : random_.below(std::size(places));
        families_.push_back(family);
        const std::size_t number = families_.size();
        people_[partner - 1].fams.push_back(number);
        people_[spouse - 1].fams.push_back(number);

        // Children take the husband's surname, whichever partner was dequeued.
        const NamePair surname = people_[family.husband - 1].surname;
        // Draws 0 to 6 children.
        const int children = static_cast<int>(random_.below(7));
        int year = family.marriage_year + random_.between(0, 2);
        // The loop can stop before the drawn count once the target is reached or the year passes
        // 2024.
        for (int i = 0; i < children && people_.size() < target_ && year <= 2024; ++i) {
            const std::size_t place = random_.chance(85) ? family.place : random_.below(std::size(places));
            const std::size_t child = add_person(random_.chance(51), surname, year, place, number);
            families_[number - 1].children.push_back(child);
            const int death = people_[child - 1].death_year;
            // A child is queued to marry only if born before 1995 and still living or living past
            // 20, and then only with a 62% chance.
            if (year < 1995 && (death == 0 || death > year + 20) && random_.chance(62)) to_marry_.push_back(child);
            outlive(family.husband, year);
            outlive(family.wife, year);
            year += random_.between(1, 4);
        }
    }

    // Parents live at least until their last child is born.
    void outlive(std::size_t parent, int year) {
        int& death = people_[parent - 1].death_year;
        // A death year is moved only if it is set and falls on or before the child's birth year.
        // The new year is 1 to 30 years later, capped at 2024. For example, death 1740 with a
        // child in 1745 becomes 1746 to 1775.
        if (death != 0 && death <= year) death = std::min(year + random_.between(1, 30), 2024);
    }

    std::size_t target_;
    Random& random_;
    std::vector<Person> people_;
    std::vector<Family> families_;
    std::deque<std::size_t> to_marry_;
};

// Builds the whole GEDCOM text in memory in a fixed order: header, INDI records, FAM records,
// shared records, then TRLR. Its random draws continue from where growth stopped.
class Writer {
public:
    Writer(const Population& population, Random& random) : population_(population), random_(random) {}

    std::string write() {
        const std::size_t people = population_.people().size();
        // The counts scale with the people: 1000 people gives 26 sources, 3 repositories, 11
        // shared notes and 6 objects. They are set before any person is written so that every @S@,
        // @N@ and @O@ pointer drawn below them names a record that records() writes.
        sources_ = people / 40 + 1;
        repositories_ = sources_ / 10 + 1;
        shared_notes_ = people / 100 + 1;
        objects_ = people / 200 + 1;
        header();
        for (std::size_t i = 0; i < people; ++i) person(i + 1, population_.people()[i]);
        for (std::size_t i = 0; i < population_.families().size(); ++i) family(i + 1, population_.families()[i]);
        records();
        line(0, "TRLR");
        return std::move(out_);
    }

private:
    template <typename... Args>
    void line(int level, fmt::format_string<Args...> format, Args&&... args) {
        fmt::format_to(std::back_inserter(out_), "{} ", level);
        fmt::format_to(std::back_inserter(out_), format, std::forward<Args>(args)...);
        out_.push_back('\n');
    }

    void header() {
        // The header makes no random draws, so it never shifts the sequence.
        line(0, "HEAD");
        line(1, "SOUR BREVANTY_GENERATOR");
        line(2, "VERS 1.0");
        line(1, "DATE 1 JAN 2025");
        line(1, "SUBM @U1@");
        line(1, "GEDC");
        line(2, "VERS 5.5.1");
        line(2, "FORM LINEAGE-LINKED");
        line(1, "CHAR UTF-8");
        line(0, "@U1@ SUBM");
        line(1, "NAME Synthetic family history");
    }

    std::string date(int year) {
        // Each branch has a 10% chance except the last, which takes 60%. Days run 1 to 28 so they
        // are valid in every month. BEF uses the next year, so 1750 gives "BEF 1751" and still
        // allows the event year.
        switch (random_.below(10)) {
            case 0: return fmt::format("ABT {}", year);
            case 1: return fmt::format("BEF {}", year + 1);
            case 2: return fmt::format("{}", year);
            case 3: return fmt::format("{} {}", random_.pick(months), year);
            default: return fmt::format("{} {} {}", random_.between(1, 28), random_.pick(months), year);
        }
    }

    // The citation, when present, points at a random source from 1 to sources_.
    void event(std::string_view tag, int year, std::size_t place, bool cite) {
        line(1, "{}", tag);
        line(2, "DATE {}", date(year));
        line(2, "PLAC {}", places[place]);
        if (cite) {
            line(2, "SOUR @S{}@", random_.below(sources_) + 1);
            line(3, "PAGE Folio {}, entry {}", random_.between(1, 400), random_.between(1, 60));
        }
    }

    void person(std::size_t number, const Person& p) {
        // The 1-based person number becomes the @I@ id that the FAM records refer to.
        line(0, "@I{}@ INDI", number);
        line(1, "NAME {} /{}/", p.given.name, p.surname.name);
        line(2, "GIVN {}", p.given.name);
        line(2, "SURN {}", p.surname.name);
        if (random_.chance(25)) {
            // An aka changes either the given name or the surname, never both.
            const bool given_variant = random_.chance(50);
            line(1, "NAME {} /{}/", given_variant ? p.given.variant : p.given.name,
                 given_variant ? p.surname.name : p.surname.variant);
            line(2, "TYPE aka");
        }
        line(1, "SEX {}", p.male ? "M" : "F");
        event("BIRT", p.birth_year, p.birth_place, random_.chance(60));
        if (random_.chance(45)) event("CHR", p.birth_year, p.birth_place, random_.chance(40));
        // An occupation is written only when the person's 18th year falls before 2024.
        if (p.birth_year + 18 < 2024 && random_.chance(35)) {
            line(1, "OCCU {}", random_.pick(occupations));
            line(2, "DATE {}", p.birth_year + random_.between(18, 40));
        }
        census(p);
        if (random_.chance(15)) {
            line(1, "RESI");
            line(2, "DATE {}", p.birth_year + random_.between(5, 60));
            line(2, "PLAC {}", places[random_.below(std::size(places))]);
        }
        if (p.death_year != 0) {
            // The death is placed at the birthplace 75% of the time, otherwise anywhere.
            event("DEAT", p.death_year, random_.chance(75) ? p.birth_place : random_.below(std::size(places)),
                  random_.chance(40));
            if (random_.chance(10)) line(2, "CAUS {}", random_.pick(causes));
            // Burial reuses the death year and birthplace and never carries a citation.
            if (random_.chance(40)) event("BURI", p.death_year, p.birth_place, false);
        }
        if (random_.chance(8)) {
            line(1, "NOTE {} {} was remembered by the family as a {} of few words.", p.given.name, p.surname.name,
                 p.male ? "man" : "woman");
            line(2, "CONT Letters kept by a grandchild mention a journey to {}.",
                 places[random_.below(std::size(places))]);
        }
        if (random_.chance(3)) line(1, "NOTE @N{}@", random_.below(shared_notes_) + 1);
        if (random_.chance(4)) {
            line(1, "OBJE");
            line(2, "FILE photos/I{}.jpg", number);
            line(3, "FORM jpg");
            line(2, "TITL Portrait of {} {}", p.given.name, p.surname.name);
        } else if (random_.chance(2)) {
            line(1, "OBJE @O{}@", random_.below(objects_) + 1);
        }
        if (p.famc != 0) line(1, "FAMC @F{}@", p.famc);
        for (std::size_t family : p.fams) line(1, "FAMS @F{}@", family);
        // Two random values are each printed as 16 zero-padded hex digits, 32 in all.
        if (random_.chance(50)) line(1, "_UID {:016X}{:016X}", random_.below(SIZE_MAX), random_.below(SIZE_MAX));
        line(1, "CHAN");
        line(2, "DATE {} {} 2024", random_.between(1, 28), random_.pick(months));
    }

    // One census entry for some of the people alive in a census year.
    void census(const Person& p) {
        // The last year alive; 2024 stands for the living.
        const int last = p.death_year != 0 ? p.death_year : 2024;
        // The first year ending in 1 after the birth decade: born 1743 gives (174 + 1) * 10 + 1 =
        // 1751, and born 1750 gives 1761.
        const int first_census = (p.birth_year / 10 + 1) * 10 + 1;
        // A census entry needs that year within 1801 to 1921 and not after the last year alive,
        // and then passes a 40% draw.
        if (first_census > last || first_census < 1801 || first_census > 1921 || !random_.chance(40)) return;
        line(1, "CENS");
        line(2, "DATE {}", first_census);
        line(2, "PLAC {}", places[random_.chance(70) ? p.birth_place : random_.below(std::size(places))]);
        // The head of household is a random male given name paired with the person's surname.
        line(2, "NOTE Listed in the household of {} {}.", random_.pick(male_names).name, p.surname.name);
    }

    void family(std::size_t number, const Family& f) {
        line(0, "@F{}@ FAM", number);
        line(1, "HUSB @I{}@", f.husband);
        line(1, "WIFE @I{}@", f.wife);
        for (std::size_t child : f.children) line(1, "CHIL @I{}@", child);
        event("MARR", f.marriage_year, f.place, random_.chance(50));
    }

    void records() {
        for (std::size_t i = 1; i <= sources_; ++i) {
            line(0, "@S{}@ SOUR", i);
            const std::string_view place = places[random_.below(std::size(places))];
            // Title years cycle every 30 sources: i = 3 gives 1730 to 1780.
            line(1, "TITL Parish register of {}, {} to {}", place, 1700 + 10 * (i % 30), 1750 + 10 * (i % 30));
            line(1, "AUTH Parish clerk");
            // The repository index runs from 1 to repositories_, matching the REPO records written
            // next.
            line(1, "REPO @R{}@", random_.below(repositories_) + 1);
        }
        for (std::size_t i = 1; i <= repositories_; ++i) {
            line(0, "@R{}@ REPO", i);
            // Place names are taken by i modulo the array size, so they repeat once i passes it.
            line(1, "NAME Regional archive of {}", places[i % std::size(places)]);
        }
        for (std::size_t i = 1; i <= shared_notes_; ++i) {
            line(0, "@N{}@ NOTE The family bible lists this household among those who emigrated in", i);
            // CONC joins text without a space, so the value starts with one to keep "in" apart
            // from the year. The year is 1840 plus i modulo 80.
            line(1, "CONC  {} from {}.", 1840 + static_cast<int>(i % 80), places[i % std::size(places)]);
        }
        for (std::size_t i = 1; i <= objects_; ++i) {
            line(0, "@O{}@ OBJE", i);
            line(1, "FILE documents/O{}.jpg", i);
            line(2, "FORM jpg");
            line(1, "TITL Scanned document {}", i);
        }
    }

    const Population& population_;
    Random& random_;
    std::string out_;
    std::size_t sources_ = 0;
    std::size_t repositories_ = 0;
    std::size_t shared_notes_ = 0;
    std::size_t objects_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s PEOPLE OUTPUT.ged [SEED]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const unsigned long long people = std::strtoull(argv[1], &end, 10);
    // Rejects text that is not a number, trailing characters and zero.
    if (end == argv[1] || *end != '\0' || people == 0) {
        std::fprintf(stderr, "PEOPLE must be a positive number\n");
        return 2;
    }
    // A SEED that strtoull cannot read becomes 0 and is used as that seed.
    const std::uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : default_seed;

    Random random(seed);
    Population population(people, random);
    population.grow();
    // Writing must come after growth, since it continues the same random sequence.
    const std::string text = Writer(population, random).write();

    // Binary mode writes the newlines as plain "\n" on every platform.
    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even when the write fell short, and either failure is reported.
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[2]);
        return 1;
    }
    std::printf("%llu people, %zu families, %zu bytes\n", people, population.families().size(), text.size());
    return 0;
}
