// The GEDCOM line and record reader: one pass over the lines into the parsed model, then the
// post-processing that resolves notes and media objects and hands family facts to the spouses.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <span>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/files.h"
#include "core/text.h"
#include "gedcom/gedcom.h"
#include "gedcom/lines.h"
#include "gedcom/summary.h"

namespace brevanty {

using namespace gedcom_detail;

namespace {

bool is_white_space(UChar32 c) {
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

// The line without the white space before it (Unicode White_Space, as the completeness test has
// always read it). Most lines start with their level, which one look settles.
std::string_view without_leading_white_space(std::string_view line) {
    if (line.empty() || (static_cast<unsigned char>(line[0]) < 0x80 && !is_ascii_white_space(line[0]))) return line;
    const auto* data = reinterpret_cast<const uint8_t*>(line.data());
    const auto size = static_cast<int32_t>(line.size());
    int32_t start = 0;
    while (start < size) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(data, next, size, c);
        if (!is_white_space(c)) break;
        start = next;
    }
    return line.substr(static_cast<std::size_t>(start));
}

// Whether a line (without the white space before it) means to start with a level: a digit, a
// plus sign, or a minus sign before a digit (a level that is malformed, not text). Any other line
// is text that lost its level.
bool begins_with_level(std::string_view line) {
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    return is_digit(line[0]) || line[0] == '+' || (line[0] == '-' && line.size() > 1 && is_digit(line[1]));
}

// Watches every line (without the white space before it) for a level-0 HEAD and TRLR line; a
// line "0 HEADER" counts as HEAD.
class CompletenessCheck {
public:
    void see(std::string_view line) {
        if (!line.starts_with('0')) return;
        const auto [level, rest] = split_field(line);
        if (level != "0") return;
        head_ = head_ || rest.starts_with("HEAD");
        trailer_ = trailer_ || rest.starts_with("TRLR");
    }
    bool complete() const { return head_ && trailer_; }

private:
    bool head_ = false;
    bool trailer_ = false;
};

// ---------------------------------------------------------------------------------------------
// Texts

bool is_name_space(UChar32 c) {
    return c < 0x80 ? is_ascii_white_space(static_cast<char>(c)) : is_white_space(c);
}

enum class Slashes : std::uint8_t { Dropped, Kept };

// The words of a text joined by single spaces into `scratch`; any run of white space parts them,
// a no-break space too. A NAME value drops its slashes: a slash between two characters that are
// not white space separates words, so that a surname written against the given name
// ("Foote/Blythe/", "/Smith/John") does not run into it.
void join_words(std::string_view value, Slashes slashes, std::string& scratch) {
    scratch.clear();
    bool pending_space = false;
    bool after_text = false;  // the previous character of the value is not white space
    const auto* data = reinterpret_cast<const uint8_t*>(value.data());
    const auto size = static_cast<int32_t>(value.size());
    int32_t offset = 0;
    while (offset < size) {
        const int32_t start = offset;
        UChar32 c;
        U8_NEXT(data, offset, size, c);
        if (c == '/' && slashes == Slashes::Dropped) {
            if (after_text && offset < size) {
                int32_t peek = offset;
                UChar32 next;
                U8_NEXT(data, peek, size, next);
                if (!is_name_space(next)) pending_space = !scratch.empty();
            }
            after_text = true;
            continue;
        }
        after_text = !is_name_space(c);
        if (!after_text) {
            pending_space = !scratch.empty();
            continue;
        }
        if (pending_space) scratch.push_back(' ');
        pending_space = false;
        scratch.append(value.data() + start, static_cast<std::size_t>(offset - start));
    }
}

// A NAME value without its slashes, its words joined by single spaces.
std::string_view normalize_name(std::string_view value, GedcomTextStore& store, std::string& scratch) {
    join_words(value, Slashes::Dropped, scratch);
    if (scratch == value) return value;
    return store.keep({scratch});
}

// A text of the model that grows by continuation lines while its record is open. The builder
// keeps the growing copy and points the model's view at it; closing keeps the final text in
// the store. The view must not move while the builder holds it: the reader closes every
// builder before it appends to a list that could hold the view.
class GrowingText {
public:
    template <typename... Parts>
    void append(std::string_view& target, GedcomTextStore& store, Parts... parts) {
        if (target_ == &target) {
            assert(holds_buffer());
        } else {
            close(store);
            buffer_.assign(target);
            target_ = &target;
        }
        (buffer_.append(parts), ...);
        target = buffer_;
    }

    void close(GedcomTextStore& store) {
        if (target_ == nullptr) return;
        assert(holds_buffer());
        *target_ = store.keep({buffer_});
        target_ = nullptr;
    }

    bool is_open() const { return target_ != nullptr; }

private:
    // The held view still shows the growing copy: nothing overwrote it meanwhile.
    bool holds_buffer() const { return target_->data() == buffer_.data() && target_->size() == buffer_.size(); }

    std::string buffer_;
    std::string_view* target_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Tags

struct EventTag {
    std::uint64_t code;
    std::string_view kind;
};

constexpr EventTag person_event_tags[] = {
    {"BIRT"_tag, "birth"},     {"DEAT"_tag, "death"},       {"BURI"_tag, "burial"},     {"BAPM"_tag, "baptism"},
    {"CHR"_tag, "baptism"},    {"MARR"_tag, "marriage"},    {"RESI"_tag, "residence"},  {"OCCU"_tag, "occupation"},
    {"CENS"_tag, "census"},    {"IMMI"_tag, "immigration"}, {"EMIG"_tag, "emigration"}, {"NATU"_tag, "naturalization"},
    {"ADOP"_tag, "adoption"},  {"ORDN"_tag, "ordination"},  {"RETI"_tag, "retirement"}, {"PROB"_tag, "probate"},
    {"_MILT"_tag, "military"}, {"_MDCL"_tag, "medical"},
};  // EVEN and FACT, of kind "other", keep a value of Y: the reader takes them apart

constexpr EventTag family_event_tags[] = {
    {"MARR"_tag, "marriage"},
    {"ENGA"_tag, "engagement"},
    {"DIV"_tag, "divorce"},
    {"EVEN"_tag, "other"},
};

template <std::size_t N>
std::optional<std::string_view> kind_of(const EventTag (&table)[N], std::uint64_t code) {
    for (const EventTag& tag : table)
        if (tag.code == code) return tag.kind;
    return std::nullopt;
}

// Whether the words stand at this place of the name as words of their own; the name's words are
// parted by single spaces.
bool stands_at(std::string_view name, std::size_t at, std::string_view words) {
    const std::size_t end = at + words.size();
    return end <= name.size() && (at == 0 || name[at - 1] == ' ') && (end == name.size() || name[end] == ' ') &&
           std::memcmp(name.data() + at, words.data(), words.size()) == 0;
}

// Whether the words stand anywhere in the name as words of their own.
bool holds_words(std::string_view name, std::string_view words) {
    for (std::size_t at = name.find(words); at != std::string_view::npos; at = name.find(words, at + 1))
        if (stands_at(name, at, words)) return true;
    return false;
}

// Whether the name holds every word of a piece that lists them parted by white space or commas.
bool holds_each_word(std::string_view name, std::string_view piece) {
    std::size_t start = 0;
    while (start < piece.size()) {
        std::size_t end = start;
        while (end < piece.size() && piece[end] != ',' && !is_ascii_white_space(piece[end])) ++end;
        if (end > start && !holds_words(name, piece.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// Whether a piece of a name (given names, surname, prefixes, suffix, nickname) says nothing the
// name does not: every word of it stands in the name. Most pieces are the name's first or last
// words, looked at first: names come by the hundred thousand, each with its pieces.
bool name_holds(std::string_view name, std::string_view piece) {
    const bool first_or_last = piece.size() <= name.size() &&
                               (stands_at(name, 0, piece) || stands_at(name, name.size() - piece.size(), piece));
    return first_or_last || holds_each_word(name, piece);
}

bool is_name_piece(std::uint64_t code) {
    switch (code) {
        case "GIVN"_tag:
        case "SURN"_tag:
        case "NPFX"_tag:
        case "SPFX"_tag:
        case "NSFX"_tag:
        case "NICK"_tag: return true;
    }
    return false;
}

constexpr std::string_view adoption_kind = "adoption";
constexpr std::string_view other_kind = "other";

// Where an unsupported tag was met; the tally key is the prefix and the tag.
enum class TagScope : std::uint8_t { Record, Person, PersonEvent, Name, Family, FamilyEvent };

std::string_view scope_prefix(TagScope scope) {
    switch (scope) {
        case TagScope::Record: return "";
        case TagScope::Person: return "INDI:";
        case TagScope::PersonEvent: return "EVENT:";
        case TagScope::Name: return "NAME:";
        case TagScope::Family: return "FAM:";
        case TagScope::FamilyEvent: return "FAMILY_EVENT:";
    }
    return "";
}

struct TallyKey {
    TagScope scope;
    std::string_view tag;
    bool operator==(const TallyKey&) const = default;
};

struct TallyKeyHash {
    std::size_t operator()(const TallyKey& key) const {
        return std::hash<std::string_view>()(key.tag) * 31 + static_cast<std::size_t>(key.scope);
    }
};

// ---------------------------------------------------------------------------------------------
// Records

// A note written under a person's NAME, by its place among the person's notes: it joins them
// marked as the name's once the notes are resolved.
struct NameNote {
    std::size_t person;
    std::size_t note;
};

enum class OpenRecord { None, Person, Family, Source, Repository, Note, Object };

// The line under a NAME that the lines below it belong to: a note or a source keeps its own
// lines, as a person's note or source does; the lines below any other are tallied with it.
enum class NamePart : std::uint8_t { Other, Note, Source };

class RecordReader {
public:
    RecordReader(ParsedGedcom& parsed, GedcomTextStore& store) : parsed_(parsed), store_(store) {}

    void read(const Line& line) {
        last_level_ = line.level;
        last_continues_ = line.code == "CONT"_tag || line.code == "CONC"_tag;
        if (line.level == 1 && line.code == "CHAR"_tag) read_declared_encoding(line.value);
        if (line.level == 0) {
            start_record(line);
            return;
        }
        switch (open_) {
            case OpenRecord::Person: read_person(parsed_.people.back(), line); break;
            case OpenRecord::Family: read_family(parsed_.families.back(), line); break;
            case OpenRecord::Source: read_source(line); break;
            case OpenRecord::Repository:
                if (line.level == 1 && line.code == "NAME"_tag) *repository_name_ = line.value;
                break;
            case OpenRecord::Note: continue_text(note_text_, *shared_note_, line); break;
            case OpenRecord::Object:
                if (line.level == 1 && line.code == "FILE"_tag) object_->file = line.value;
                if (line.level == 1 && line.code == "TITL"_tag) object_->title = line.value;
                break;
            case OpenRecord::None: break;
        }
    }

    void skip_blank_line() { ++totals_.blank; }

    // A line without a level continues the text of the line before it as a CONT line under that
    // line would (beside a CONT or CONC line, at its level). At level 1 only a shared note takes
    // one: in any other record a CONT there is no text but an unsupported tag.
    void read_text_line(std::string_view text) {
        const int level = last_continues_ ? last_level_ : std::min(last_level_ + 1, deeper_level);
        continued_ = false;
        stand_in_ = true;
        if (level > 1 || (level == 1 && open_ == OpenRecord::Note))
            read(Line{.level = level, .tag = "CONT", .code = "CONT"_tag, .value = text});
        stand_in_ = false;
        ++(continued_ ? totals_.continued : totals_.ignored);
    }

    // The lines are exhausted: a person or family still open was never completed.
    void finish() {
        const OpenRecord last = open_;
        close_record();
        if (last == OpenRecord::Person) parsed_.people.pop_back();
        if (last == OpenRecord::Family) parsed_.families.pop_back();
    }

    // The warnings of what the reading skipped or mended, each with its count.
    void append_line_warnings() {
        std::vector<std::string>& warnings = parsed_.warnings;
        const auto warn = [&](fmt::format_string<std::uint64_t> text, std::uint64_t count) {
            if (count > 0) warnings.push_back(fmt::vformat(text, fmt::make_format_args(count)));
        };
        warn(blank_lines_warning, totals_.blank);
        warn(continued_lines_warning, totals_.continued);
        warn(ignored_lines_warning, totals_.ignored);
        warn(unidentified_people_warning,
             static_cast<std::uint64_t>(std::ranges::count_if(parsed_.people, has_own_identifier)));
    }

    std::span<const NameNote> name_notes() const { return name_notes_; }

    std::vector<UnsupportedTag> unsupported_tags() const {
        std::vector<UnsupportedTag> tags;
        tags.reserve(tally_.size());
        for (const auto& [key, count] : tally_)
            tags.push_back({std::string(scope_prefix(key.scope)) + std::string(key.tag), count});
        std::ranges::sort(tags, {}, &UnsupportedTag::key);
        return tags;
    }

private:
    void read_declared_encoding(std::string_view value) {
        parsed_.encoding = value;
        if (value != "UTF-8" && value != "UNICODE")
            parsed_.warnings.push_back(fmt::format("Declared encoding {}; non-UTF-8 characters need review.", value));
    }

    // A line without a level that continues nothing is counted among those lines, not as a tag.
    void tally(TagScope scope, std::string_view tag) {
        if (!stand_in_) ++tally_[TallyKey{scope, tag}];
    }

    std::string_view source_reference(std::string_view value) {
        return store_.keep({"GEDCOM source reference: ", value});
    }

    GedcomEvent& open_event() {
        return open_ == OpenRecord::Person ? events_.back() : parsed_.families.back().events.back();
    }

    // What a level-1 line of a person or family closes: the open texts, the open event (whose
    // notes move from the reused list into the store), the media entry and the note.
    void close_parts() {
        note_text_.close(store_);
        detail_text_.close(store_);
        event_note_text_.close(store_);
        if (!event_notes_.empty()) {
            open_event().notes = store_.keep_list(event_notes_);
            event_notes_.clear();
        }
        event_open_ = false;
        note_open_ = false;
        event_note_open_ = false;
        name_.reset();
        name_part_ = NamePart::Other;
        media_level_ = 0;
        pending_family_.reset();
    }

    bool no_text_open() const {
        return !note_text_.is_open() && !detail_text_.is_open() && !event_note_text_.is_open();
    }

    void close_record() {
        close_parts();
        // The open person's events gather in a reused list and move into the person in one
        // allocation: events are the largest part of the model. Each FAMS line leaves room for
        // the event a family usually hands to its spouses, so that few lists grow again then.
        if (open_ == OpenRecord::Person) {
            std::vector<GedcomEvent>& events = parsed_.people.back().events;
            events.reserve(events_.size() + spouse_families_);
            events.insert(events.end(), std::make_move_iterator(events_.begin()),
                          std::make_move_iterator(events_.end()));
            events_.clear();
            spouse_families_ = 0;
        }
        open_ = OpenRecord::None;
    }

    void start_record(const Line& line) {
        close_record();
        const bool has_xref = !line.xref.empty();
        switch (line.code) {
            case "INDI"_tag:
                parsed_.people.emplace_back().xref = has_xref ? line.xref : own_identifier();
                open_ = OpenRecord::Person;
                return;
            case "FAM"_tag:
                parsed_.families.emplace_back().xref = line.xref;
                open_ = OpenRecord::Family;
                return;
            case "SOUR"_tag:
                if (!has_xref) return;
                source_title_ = &(parsed_.source_titles[line.xref] = std::string_view());
                source_xref_ = line.xref;
                title_open_ = false;
                open_ = OpenRecord::Source;
                return;
            case "REPO"_tag:
                if (!has_xref) return;
                repository_name_ = &(parsed_.repository_names[line.xref] = std::string_view());
                open_ = OpenRecord::Repository;
                return;
            case "NOTE"_tag:
                if (!has_xref) return;
                shared_note_ = &(parsed_.shared_notes[line.xref] = line.value);
                open_ = OpenRecord::Note;
                return;
            case "OBJE"_tag:
                if (!has_xref) return;
                object_ = &parsed_.media_objects.try_emplace(line.xref).first->second;
                open_ = OpenRecord::Object;
                return;
            case "HEAD"_tag:
            case "TRLR"_tag:
            case "SUBM"_tag: return;
            default: tally(TagScope::Record, line.tag);
        }
    }

    // A person without an identifier gets one that no line can hold, since a line feed ends every
    // line: nothing in the file can point at the person, nor share the identifier.
    std::string_view own_identifier() {
        const fmt::format_int number(++own_identifiers_);
        return store_.keep({own_identifier_mark, std::string_view(number.data(), number.size())});
    }

    static bool has_own_identifier(const GedcomPerson& person) { return person.xref.starts_with(own_identifier_mark); }

    // CONC and CONT extend a text; any other line leaves it alone.
    bool continue_text(GrowingText& builder, std::string_view& target, const Line& line) {
        if (line.code == "CONC"_tag) {
            builder.append(target, store_, line.value);
        } else if (line.code == "CONT"_tag) {
            builder.append(target, store_, "\n", line.value);
        } else {
            return false;
        }
        continued_ = true;
        return true;
    }

    // ----- persons

    void read_person(GedcomPerson& person, const Line& line) {
        if (line.level == 1) {
            close_parts();
            read_person_top(person, line);
            return;
        }
        // A media entry takes the lines below its own OBJE line, and no more: an OBJE inside an
        // event ends at the event's next line, which still belongs to the event.
        if (media_level_ != 0 && line.level > media_level_) {
            read_media_line(person.media.back(), line);
            return;
        }
        if (line.level == 2) {
            media_level_ = 0;
            if (event_open_) {
                read_person_event_line(person, line);
            } else if (name_) {
                read_name_line(person, line);
            } else {
                read_person_sub_line(person, line);
            }
            return;
        }
        if (event_note_open_) {
            continue_text(event_note_text_, event_notes_.back(), line);
        } else if (name_) {
            read_name_line(person, line);
        }
    }

    void read_person_top(GedcomPerson& person, const Line& line) {
        assert(no_text_open());  // the lists below may hold a growing text's view
        const std::string_view value = line.value;
        switch (line.code) {
            case "NAME"_tag: {
                const std::string_view name = normalize_name(value, store_, scratch_);
                if (person.name.empty()) {
                    person.name = name;
                } else {
                    person.variants.push_back(name);
                }
                name_ = name;
                return;
            }
            case "SEX"_tag: person.sex = value; return;
            case "FAMC"_tag: pending_family_ = value; return;
            case "FAMS"_tag: ++spouse_families_; return;
            case "CHAN"_tag: return;
            case "NOTE"_tag:
                person.notes.push_back(value);
                note_open_ = true;
                return;
            case "SOUR"_tag: person.notes.push_back(source_reference(value)); return;
            case "OBJE"_tag:
            case "_PHOTO"_tag: open_media(person, value, 1); return;
            case "TITL"_tag:
                person.notes.push_back(store_.keep({"Title: ", value}));
                note_open_ = true;
                return;
            case "_WLNK"_tag:
                person.notes.push_back(store_.keep({"Web link: ", value}));
                note_open_ = true;
                return;
            case "GRAD"_tag:
                start_event(events_, other_kind,
                            value.empty() ? std::string_view("Graduation") : store_.keep({"Graduation: ", value}));
                return;
            case "EVEN"_tag:
            case "FACT"_tag: start_event(events_, other_kind, value); return;  // Y included
        }
        if (const std::optional<std::string_view> kind = kind_of(person_event_tags, line.code)) {
            start_event(events_, *kind, value == "Y" ? std::string_view() : value);
            return;
        }
        tally(TagScope::Person, line.tag);
    }

    void start_event(std::vector<GedcomEvent>& events, std::string_view kind, std::string_view detail) {
        GedcomEvent& event = events.emplace_back();
        event.kind = kind;
        event.detail = detail;
        event_open_ = true;
    }

    void open_media(GedcomPerson& person, std::string_view pointer, int level) {
        GedcomMedia& media = person.media.emplace_back();
        if (!pointer.empty()) media.object = pointer;
        media_level_ = level;
    }

    static void read_media_line(GedcomMedia& media, const Line& line) {
        if (line.code == "FILE"_tag) media.file = line.value;
        if (line.code == "TITL"_tag) media.title = line.value;
    }

    void read_person_event_line(GedcomPerson& person, const Line& line) {
        GedcomEvent& event = events_.back();
        if (read_event_line(event, line)) return;
        if (line.code == "FAMC"_tag) {
            if (event.kind == adoption_kind) add_adoptive_family(person, line.value);
        } else if (line.code == "OBJE"_tag) {
            open_media(person, line.value, 2);
        } else {
            tally(TagScope::PersonEvent, line.tag);
        }
    }

    void read_person_sub_line(GedcomPerson& person, const Line& line) {
        if (line.code == "PEDI"_tag) {
            if (pending_family_ && equals_ignoring_ascii_case(line.value, "adopted"))
                add_adoptive_family(person, *pending_family_);
            return;
        }
        if (note_open_) continue_note(person, line);
    }

    // CONC and CONT extend the person's last note; TITL gives it a title (a web link's).
    void continue_note(GedcomPerson& person, const Line& line) {
        if (continue_text(note_text_, person.notes.back(), line)) return;
        if (line.code == "TITL"_tag) note_text_.append(person.notes.back(), store_, " \u00B7 ", line.value);
    }

    // The lines under a NAME: a piece of the name that the name holds says nothing more, a note
    // joins the person's notes with its continuation lines, a source as the person's own does,
    // and the lines under the note or the source are theirs. Every other line is tallied: the
    // original holds more than the tree will.
    void read_name_line(GedcomPerson& person, const Line& line) {
        if (line.level == 2) {
            if (name_part_ == NamePart::Note) note_text_.close(store_);  // the notes may move below
            name_part_ = NamePart::Other;
            if (is_name_piece(line.code) && piece_repeats_name(line.value)) return;
        }
        read_name_part(person, line);
    }

    // Whether every word of a piece stands in the name, its white space read as the NAME line's
    // is: an export writes the no-break space between two given names in both.
    bool piece_repeats_name(std::string_view piece) {
        if (name_holds(*name_, piece)) return true;
        join_words(piece, Slashes::Kept, scratch_);
        return scratch_ != piece && name_holds(*name_, scratch_);
    }

    // Out of line, so that the pieces under every name take the short way above.
    [[gnu::noinline]] void read_name_part(GedcomPerson& person, const Line& line) {
        if (line.level == 2) {
            switch (line.code) {
                case "NOTE"_tag:
                    person.notes.push_back(line.value);
                    name_notes_.push_back({parsed_.people.size() - 1, person.notes.size() - 1});
                    name_part_ = NamePart::Note;
                    return;
                case "SOUR"_tag:
                    person.notes.push_back(source_reference(line.value));
                    name_part_ = NamePart::Source;
                    return;
            }
        } else if (name_part_ == NamePart::Note) {
            // As under a person's own note one level up: the lines below its own lines are not its.
            if (line.level == 3) continue_note(person, line);
            return;
        } else if (name_part_ == NamePart::Source) {
            return;  // its citation, as the lines under a person's own source, stays in the original
        }
        tally(TagScope::Name, line.tag);
    }

    static void add_adoptive_family(GedcomPerson& person, std::string_view family) {
        auto& families = person.adoptive_families;
        const auto at = std::ranges::lower_bound(families, family);
        if (at == families.end() || *at != family) families.insert(at, family);
    }

    // The sub-lines every event takes, of a person or a family.
    bool read_event_line(GedcomEvent& event, const Line& line) {
        switch (line.code) {
            case "DATE"_tag: event.date = line.value; return true;
            case "PLAC"_tag: event.place = line.value; return true;
            case "SOUR"_tag: event.source = line.value; return true;
            case "TYPE"_tag: add_to_detail(event, "Type: ", line.value); return true;
            case "CAUS"_tag: add_to_detail(event, "Cause: ", line.value); return true;
            case "NOTE"_tag:
                event_note_text_.close(store_);
                event_notes_.push_back(line.value);
                event_note_open_ = true;
                return true;
        }
        return continue_text(detail_text_, event.detail, line);
    }

    void add_to_detail(GedcomEvent& event, std::string_view label, std::string_view value) {
        detail_text_.append(event.detail, store_, event.detail.empty() ? "" : "; ", label, value);
    }

    // ----- families

    void read_family(GedcomFamily& family, const Line& line) {
        if (line.level == 1) {
            close_parts();
            read_family_top(family, line);
        } else if (line.level == 2) {
            if (event_open_) {
                if (!read_event_line(family.events.back(), line)) tally(TagScope::FamilyEvent, line.tag);
            } else if (note_open_) {
                continue_text(note_text_, family.notes.back(), line);
            }
        } else if (event_note_open_) {
            continue_text(event_note_text_, event_notes_.back(), line);
        }
    }

    void read_family_top(GedcomFamily& family, const Line& line) {
        assert(no_text_open());  // the lists below may hold a growing text's view
        const std::string_view value = line.value;
        switch (line.code) {
            case "CHIL"_tag: family.children.push_back(value); return;
            case "HUSB"_tag: family.husband = value; return;
            case "WIFE"_tag: family.wife = value; return;
            case "NOTE"_tag:
                family.notes.push_back(value);
                note_open_ = true;
                return;
            case "SOUR"_tag: family.notes.push_back(source_reference(value)); return;
            case "_SREL"_tag: read_family_relationship(family, value); return;
        }
        if (const std::optional<std::string_view> kind = kind_of(family_event_tags, line.code)) {
            start_event(family.events, *kind, value == "Y" ? std::string_view() : value);
            return;
        }
        tally(TagScope::Family, line.tag);
    }

    void read_family_relationship(GedcomFamily& family, std::string_view value) {
        const std::string_view text = store_.keep({"Relationship: ", value});
        family.notes.push_back(text);
        family.relationship = value;
        // A couple that is not simply married keeps its relationship as a fact as well.
        if (!is_blank(value) && !family.relationship_is_married()) {
            GedcomEvent& event = family.events.emplace_back();
            event.kind = other_kind;
            event.detail = text;
        }
    }

    // ----- sources

    void read_source(const Line& line) {
        if (line.level == 1) {
            note_text_.close(store_);
            title_open_ = false;
            if (line.code == "TITL"_tag || line.code == "ABBR"_tag) {
                *source_title_ = line.value;
                title_open_ = true;
            } else if (line.code == "REPO"_tag) {
                parsed_.source_repositories[source_xref_] = line.value;
            }
            return;
        }
        if (title_open_) continue_text(note_text_, *source_title_, line);
    }

    // What the reading skipped or mended.
    struct LineTotals {
        std::uint64_t blank = 0;
        std::uint64_t continued = 0;  // lines without a level that continued a text
        std::uint64_t ignored = 0;    // lines without a level that had no text to continue
    };

    static constexpr std::string_view own_identifier_mark = "\n";

    ParsedGedcom& parsed_;
    GedcomTextStore& store_;
    std::unordered_map<TallyKey, std::uint64_t, TallyKeyHash> tally_;
    std::string scratch_;
    LineTotals totals_;
    std::uint64_t own_identifiers_ = 0;
    int last_level_ = -1;          // of the line before; none before the first
    bool last_continues_ = false;  // the line before was a CONT or CONC line
    bool continued_ = false;       // a CONT or CONC line extended a text
    bool stand_in_ = false;        // the line read stands in for a line without a level

    OpenRecord open_ = OpenRecord::None;
    // Persons and families.
    std::vector<GedcomEvent> events_;            // the open person's events
    std::size_t spouse_families_ = 0;            // the open person's FAMS lines
    std::vector<std::string_view> event_notes_;  // the open event's notes
    bool event_open_ = false;
    bool note_open_ = false;
    bool event_note_open_ = false;
    std::optional<std::string_view> name_;  // the name of the open NAME line
    NamePart name_part_ = NamePart::Other;  // the line under the open NAME that deeper lines belong to
    std::vector<NameNote> name_notes_;
    int media_level_ = 0;  // the level of the OBJE line of the open media entry; 0 when none
    std::optional<std::string_view> pending_family_;
    // Sources, repositories, notes, objects: their entries in the model's maps, whose nodes stay put.
    std::string_view source_xref_;
    std::string_view* source_title_ = nullptr;
    bool title_open_ = false;
    std::string_view* repository_name_ = nullptr;
    std::string_view* shared_note_ = nullptr;
    GedcomMedia* object_ = nullptr;

    GrowingText note_text_;        // person or family note, source title, shared note
    GrowingText detail_text_;      // the open event's detail
    GrowingText event_note_text_;  // the open event's last note
};

// Reads every line; the completeness failure wins over a malformed line, which ends the reading.
// Blank lines are skipped wherever they stand: one of them must not cost a whole family file.
Status read_lines(std::string_view text, RecordReader& reader) {
    CompletenessCheck completeness;
    bool malformed = false;
    for_each_line(text, [&](std::string_view text_line) {
        const std::string_view content = without_leading_white_space(text_line);
        if (!completeness.complete()) completeness.see(content);
        if (malformed) return !completeness.complete();
        if (content.empty()) {
            reader.skip_blank_line();
        } else if (!begins_with_level(content)) {
            reader.read_text_line(content);
        } else if (const std::optional<Line> line = split_line(content)) {
            reader.read(*line);
        } else {
            malformed = true;
        }
        return true;
    });
    if (!completeness.complete()) return fail(std::string(incomplete_gedcom_message));
    if (malformed) return fail(std::string(malformed_level_message));
    reader.finish();
    return {};
}

// ---------------------------------------------------------------------------------------------
// Post-processing

class PostProcessor {
public:
    PostProcessor(ParsedGedcom& parsed, const PersonIndex& index, std::span<const NameNote> name_notes)
        : parsed_(parsed), store_(*parsed.store), index_(index), name_notes_(name_notes) {}

    std::uint64_t run() {
        for (GedcomPerson& person : parsed_.people) {
            for (std::string_view& note : person.notes) note = resolve(note);
            for (GedcomEvent& event : person.events) fold_notes(event);
            for (GedcomMedia& media : person.media) take_media_object(media);
        }
        mark_name_notes();
        for (GedcomFamily& family : parsed_.families)
            for (GedcomEvent& event : family.events) fold_notes(event);
        hand_families_to_spouses();
        return unresolved_;
    }

private:
    using Spouses = std::array<std::size_t, 2>;  // positions in `people`, PersonIndex::none when absent

    std::string_view resolve(std::string_view note) {
        return resolve_gedcom_note_reference(note, parsed_.shared_notes, unresolved_, store_);
    }

    // The detail and the notes joined by line breaks (an empty detail adds no break), kept once:
    // joining note by note would keep every intermediate text, which grows with the square of
    // the number of notes.
    void fold_notes(GedcomEvent& event) {
        if (event.notes.empty()) return;
        if (event.detail.empty() && event.notes.size() == 1) {
            event.detail = resolve(event.notes.front());
            return;
        }
        scratch_.assign(event.detail);
        for (std::string_view note : event.notes) {
            if (!scratch_.empty()) scratch_.push_back('\n');
            scratch_.append(resolve(note));
        }
        event.detail = store_.keep({scratch_});
    }

    // Marks each name note as the name's. A last person whose record was never completed has
    // left the list, and its notes with it.
    void mark_name_notes() {
        for (const NameNote& name_note : name_notes_) {
            if (name_note.person >= parsed_.people.size()) break;
            std::string_view& note = parsed_.people[name_note.person].notes[name_note.note];
            note = store_.keep({"Name note: ", note});
        }
    }

    void take_media_object(GedcomMedia& media) const {
        if (!media.file.empty() || !media.object) return;
        const auto found = parsed_.media_objects.find(*media.object);
        if (found == parsed_.media_objects.end()) return;
        media.file = found->second.file;
        if (media.title.empty()) media.title = found->second.title;
    }

    // The distinct people a family names as husband and wife.
    Spouses spouses_of(const GedcomFamily& family) const {
        Spouses spouses{PersonIndex::none, PersonIndex::none};
        std::size_t count = 0;
        for (const auto& named : {family.husband, family.wife}) {
            const std::size_t position = named ? index_.position_of(*named) : PersonIndex::none;
            if (position == PersonIndex::none || (count == 1 && spouses[0] == position)) continue;
            spouses[count++] = position;
        }
        return spouses;
    }

    void hand_families_to_spouses() {
        std::vector<Spouses> spouses;
        spouses.reserve(parsed_.families.size());
        for (const GedcomFamily& family : parsed_.families) spouses.push_back(spouses_of(family));

        // Every spouse's list grows at most once, to its final size.
        std::vector<std::size_t> handed(parsed_.people.size(), 0);
        for (std::size_t f = 0; f < spouses.size(); ++f)
            for (std::size_t spouse : spouses[f])
                if (spouse != PersonIndex::none) handed[spouse] += parsed_.families[f].events.size();
        for (std::size_t p = 0; p < handed.size(); ++p)
            if (handed[p] != 0) parsed_.people[p].events.reserve(parsed_.people[p].events.size() + handed[p]);

        for (std::size_t f = 0; f < spouses.size(); ++f) {
            const GedcomFamily& family = parsed_.families[f];
            for (std::size_t spouse : spouses[f]) {
                if (spouse == PersonIndex::none) continue;
                GedcomPerson& person = parsed_.people[spouse];
                for (std::string_view note : family.notes)
                    person.notes.push_back(store_.keep({"Family note: ", resolve(note)}));
                person.events.insert(person.events.end(), family.events.begin(), family.events.end());
            }
        }
    }

    ParsedGedcom& parsed_;
    GedcomTextStore& store_;
    const PersonIndex& index_;
    std::span<const NameNote> name_notes_;  // in the order of the people
    std::uint64_t unresolved_ = 0;
    std::string scratch_;
};

}  // namespace

bool GedcomPerson::is_adopted_in(std::string_view family_xref) const {
    return std::ranges::binary_search(adoptive_families, family_xref);
}

bool GedcomFamily::relationship_is_married() const {
    return relationship.empty() || equals_ignoring_ascii_case(relationship, "married");
}

std::string_view resolve_gedcom_note_reference(std::string_view note, const GedcomTextMap& shared_notes,
                                               std::uint64_t& unresolved, GedcomTextStore& store) {
    if (note.empty() || !note.starts_with('@') || !note.ends_with('@')) return note;
    const auto found = shared_notes.find(note);
    if (found != shared_notes.end()) return found->second;
    ++unresolved;
    return store.keep({"Unresolved GEDCOM note reference: ", note});
}

namespace {

struct RecordCounts {
    std::size_t people = 0;
    std::size_t families = 0;
};

// About the number of people and families, counted in one pass by the end of the xref that
// starts each record ("@ INDI", "@ FAM"). A longer tag ("@ FAMX") counts too, which only reserves
// room that is never touched; a record without an xref is rare and not counted.
RecordCounts count_records(std::string_view text) {
    RecordCounts counts;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (const void* found = std::memchr(at, '@', static_cast<std::size_t>(end - at))) {
        at = static_cast<const char*>(found) + 1;
        const std::string_view after(at, static_cast<std::size_t>(end - at));
        if (after.starts_with(" INDI")) ++counts.people;
        if (after.starts_with(" FAM")) ++counts.families;
    }
    return counts;
}

}  // namespace

Result<ParsedGedcom> parse_gedcom_file(const std::string& path, GedcomSummary summary) {
    DecodedGedcom decoded = decode_gedcom_text(BV_TRY(read_gedcom_input(path)));
    ParsedGedcom parsed;
    parsed.warnings = std::move(decoded.warnings);
    parsed.store = std::make_shared<GedcomTextStore>(std::move(decoded.text));

    // Generous reservations cost only address space (the pages of an unused tail are never
    // touched) and spare the copies of a growing list of 100,000 people. A file of millions of
    // tiny records holds more than the size suggests: growing its list would hold the old and
    // the new copy at once, so its records are counted first.
    const std::string_view text = parsed.store->text();
    const RecordCounts counts = count_records(text);
    parsed.people.reserve(std::max(text.size() / 128, counts.people));
    parsed.families.reserve(std::max(text.size() / 512, counts.families));
    files::advise_huge_pages(parsed.people.data(), parsed.people.capacity() * sizeof(GedcomPerson));
    files::advise_huge_pages(parsed.families.data(), parsed.families.capacity() * sizeof(GedcomFamily));
    RecordReader reader(parsed, *parsed.store);
    BV_TRY_STATUS(read_lines(parsed.store->text(), reader));
    if (parsed.people.empty()) return fail(std::string(no_people_message));
    PersonIndex index;
    if (!index.build(parsed.people)) return fail(std::string(bad_person_id_message));
    reader.append_line_warnings();

    ReadTotals totals;
    totals.unresolved_notes = PostProcessor(parsed, index, reader.name_notes()).run();
    if (summary == GedcomSummary::Skipped) return parsed;
    totals.unsupported_tags = reader.unsupported_tags();
    append_summary_warnings(parsed, totals, index, path);
    return parsed;
}

}  // namespace brevanty
