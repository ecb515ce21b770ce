// Stage 5 of the offline place matching: choosing the answer of a text. Its contract heads
// place_match_choice.cpp.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_names.h"
#include "places/place_match_narrowing.h"
#include "places/place_match_roles.h"
#include "places/place_match_whereabouts.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

// Whether a part is a saint's name alone, or a parish's by it, no church or other site named after
// the saint ("St Pancras", "Holy Trinity", "paroisse de Saint-Georges-de-Rex"; not "St Mary's Church").
bool names_a_saint_alone(std::string text);

// The places a text stands for, read on one gazetteer connection. Its member functions are defined
// by concern: running the stages (place_match_choice.cpp), the account of every part
// (place_match_account.cpp), the reading across countries (place_match_countries.cpp), the
// ordering by likelihood and own names (place_match_order.cpp) and the weighing of the places our
// lists add against the counted ones (place_match_standing.cpp).
// A text's reading and the places it stands for as its parts are spelled: the one matching pass.
struct TextAnswer {
    // The reading the text was parsed into, kept beside the set so a caller gets both the parts
    // and what each part was read as.
    PlaceReading reading;
    // The places found and how each part was read; a new MatchSet starts certain and not unsure,
    // and the stages lower those flags.
    MatchSet set;
};
// Takes only the raw text, so the reading is made from it here; a failed gazetteer look-up comes
// back as the Result's error, not as an empty answer.
Result<TextAnswer> answer_as_spelled(GazetteerConnection& gazetteer, std::string_view place_text);

// Besides the connection and the helpers built on it, the only state is the three flags at the
// end, which the private stages share within one object.
class TextMatch {
public:
    // Only the connection is stored here; the helper members below are built from it by their
    // default member initializers, in the order they are declared.
    explicit TextMatch(GazetteerConnection& gazetteer) : gazetteer_(gazetteer) {}
    // The stages hold references to one another.
    TextMatch(const TextMatch&) = delete;
    // A copy would leave its roles_ and narrowing_ bound to the source's names_ and whereabouts_;
    // declaring the copy as deleted also stops the compiler from making a move, so a TextMatch can
    // be neither copied nor moved.
    TextMatch& operator=(const TextMatch&) = delete;

    // The only public member besides the constructor, so every private stage below can be reached
    // only through it.
    Result<MatchSet> run(const PlaceReading& reading);

private:
    // Whether the part of this index is a site.
    using IsSite = std::function<bool(std::size_t)>;

    // Builds a fresh set from the part texts, their marks and the names in near, rather than
    // changing one it is given.
    Result<MatchSet> match(const std::vector<std::string>& texts, const Marks& marks,
                           const std::vector<std::string>& near);
    // An empty optional is an outcome of its own, apart from a failed look-up, which comes back as
    // the Result's error; the other stages declared with this type work the same way.
    Result<std::optional<MatchSet>> town_in_land_of_today(const PlaceReading& reading);
    // Changes the set in place and reports only success or failure; the other Status stages that
    // take a MatchSet& do the same.
    Status each_town_once(MatchSet& set);
    Status french_name_of_its_time_first(const PlaceReading& reading, MatchSet& set);
    // Receives the set found so far by const reference, so any other reading comes back as a new
    // set and the one passed in is left as it was.
    Result<std::optional<MatchSet>> read_with_french_initials(const PlaceReading& reading, const Marks& marks,
                                                              const MatchSet& set);
    Result<std::optional<MatchSet>> hundred_in_its_land(const PlaceReading& reading, const Marks& marks,
                                                        const MatchSet& set);
    Result<std::optional<MatchSet>> town_read_the_other_way(const PlaceReading& reading, const Marks& marks,
                                                            const MatchSet& set);
    // Here the sites are a list of part indices, while IsSite asks the same question for one
    // index; the parts are filled in place.
    Status read_roles_of_parts(const std::vector<std::string>& texts, const std::vector<std::size_t>& sites,
                               std::vector<Part>& parts);
    // The first and unknown_first arguments travel together through several of the stages below,
    // and the callee receives them exactly as the caller passes them.
    Status read_first_part(const std::vector<std::string>& texts, const std::vector<std::size_t>& sites,
                           std::vector<Part>& parts, std::size_t first, bool unknown_first, const IsSite& is_site);
    Status settle_on_places(MatchSet& set, std::vector<Part>& parts, std::size_t first, bool unknown_first);
    Status town_beside_county_of_its_name(MatchSet& set, const Part& part);
    Status town_beside_county_of_its_time(MatchSet& set, const std::vector<Part>& parts, std::size_t first);
    Status towns_of_american_county_beside(MatchSet& set, const std::vector<Part>& parts, std::size_t first);
    Status account_for_parts(MatchSet& set, const std::vector<std::string>& texts, const Marks& marks,
                             const std::vector<Part>& parts, std::size_t first, bool unknown_first,
                             const IsSite& is_site);
    Status read_parishes_named_with_their_county(const std::vector<std::string>& texts, std::vector<Part>& parts);
    Result<Ids> seats_among_equal_towns(const Places& places);
    Status order_by_likelihood(MatchSet& set, const std::vector<Part>& parts, std::size_t first, bool unknown_first,
                               bool after_site);
    Result<Ids> renamed(const Places& places, const std::vector<Part>& parts, std::size_t first);
    // Takes the parts by value, so its changes to them stay inside it; match_parts below takes
    // them by non-const reference, so its changes reach the caller.
    Result<MatchSet> likeliest_reading(std::vector<Part> parts, std::size_t first, bool unknown_first);
    Result<bool> settled_by_kind(const MatchSet& answer, const std::vector<Part>& parts);
    Result<bool> names_country(const Part& part, const Part& within);
    Result<CountryCodes> countries_of_parts(std::span<const Part> parts);
    Result<Part> in_country(const Part& part, const std::string& code);
    Result<MatchSet> match_parts(std::vector<Part>& parts, std::size_t first, bool unknown_first);
    Result<Places> towns_by_name(Places towns, const Part& part);
    Result<bool> known_only_by_another_name(const Places& answer, const Part& part);
    Result<bool> small_town_by_another_name(const Places& answer, const Part& part);
    // Callers that pass only two arguments get larger_too as false.
    Result<Places> own_names_first(Places places, const Part& part, bool larger_too = false);
    Result<Places> far_the_largest_of_own(Places places, const Part& part);
    Result<Places> settled(Places kept);
    Result<Places> lands_before_villages(Places kept);
    Result<Places> without_counties_of_their_towns(Places places);
    // Takes the part by non-const reference, so besides returning places this look-up may change
    // the part itself.
    Result<Places> seats_for_areas_of(Places places, Part& part, bool marked_too, bool county_named_again);
    Result<bool> holds_a_town_of(const GazetteerPlace& area, const Part& part);
    Result<Places> capitals_for_lands(Places named, const Places& found, std::span<const Part> parts);
    Result<Places> areas_around(Places places);
    Result<std::optional<MatchSet>> in_city_named_like_county(const Places& areas, const Part& part,
                                                              std::span<const Part> before);
    Result<MatchSet> beside_first_places(MatchSet set, const std::vector<Part>& parts, std::size_t first);
    Result<Places> by_name_alone(std::span<const Part> parts, bool seats_first);
    // Here the sites are a vector of flags indexed by part, not the index list or IsSite used
    // elsewhere.
    Result<std::vector<PartReading>> parts_read(const std::vector<std::string>& texts, const std::vector<Part>& parts,
                                                std::size_t first, const std::vector<bool>& sites,
                                                const Places& answer);
    Result<bool> last_words_hold(const std::string& text, const Places& answer);
    Result<bool> holds_the_answer(const Part& part, const Places& answer);
    Result<bool> written_largest_first(const std::vector<std::string>& texts, const std::vector<Part>& parts,
                                       const Marks& marks);
    // Takes the texts by value, so it can reorder or edit its own copy without touching the
    // caller's.
    Result<MatchSet> match_from_end(std::vector<std::string> texts, const Marks& marks);
    Result<bool> site_names_a_place(const std::string& text, const Places& answer);
    Result<Places> place_a_site_is_named_after(const std::string& text, const GazetteerPlace& area,
                                               bool site_words_read_off);
    Result<Places> places_named_within(const std::string& name, const GazetteerPlace& area, bool added_too);
    Result<Places> town_of_title(const std::string& text, const Part& part);
    // Being static, it can read only its arguments: there is no gazetteer connection and no member
    // flag to consult.
    static Places land_by_another_name(const Places& found, const std::vector<bool>& own, std::span<const Part> parts);
    Status country_before_its_namesake(MatchSet& set, const std::vector<std::string>& texts);
    Status weigh_added_places(MatchSet& set, const std::vector<std::string>& texts, const Marks& marks,
                              const std::vector<Part>& parts, std::size_t first, const IsSite& is_site);
    Result<std::optional<MatchSet>> answer_with_added(const MatchSet& counted, const std::vector<std::string>& texts,
                                                      const Marks& marks, const std::vector<Part>& parts,
                                                      std::size_t first, const std::vector<Places>& named,
                                                      const IsSite& is_site);
    // Takes with_added by non-const reference, so while judging whether the added answer stands it
    // may also change that set.
    Result<bool> added_answer_stands(MatchSet& with_added, const MatchSet& counted,
                                     const std::vector<std::string>& texts, const Marks& marks,
                                     const std::vector<Part>& parts, const std::vector<Places>& named);
    Result<Places> added_places_answering(const MatchSet& counted, const std::vector<std::string>& texts,
                                          const std::vector<Part>& parts, const std::vector<Places>& named,
                                          std::size_t i, const IsSite& is_site);
    Result<Places> counted_towns_in_added_areas(const std::vector<Part>& parts, const std::vector<Places>& named,
                                                std::size_t first);
    Result<Places> places_named_after_first(const std::vector<Part>& parts);
    Result<std::vector<Places>> added_places_of(const std::vector<Part>& parts);
    // Static, like passes_over_a_place below: both answer from the given sets and lists alone,
    // with no look-up.
    static bool passes_over_a_parish(const MatchSet& counted, const std::vector<Places>& named);
    Result<bool> one_town_named_in_plain_letters(const MatchSet& counted);
    Result<Places> added_places_fitting(const std::vector<Part>& parts, const std::vector<Places>& named,
                                        std::size_t at);
    Result<Places> added_towns_fitting_better(const std::vector<Part>& parts, const std::vector<Places>& named,
                                              const MatchSet& counted, std::size_t at);
    Result<bool> in_county_named_later(const GazetteerPlace& town, const std::vector<std::string>& texts);
    Result<bool> added_town_stands(const GazetteerPlace& town, const MatchSet& counted,
                                   const std::vector<std::string>& texts, const Marks& marks,
                                   const Places& named_later);
    Result<bool> in_namesake_of_answer(const MatchSet& with_added, const MatchSet& counted,
                                       const std::vector<Part>& parts);
    Result<bool> added_places_answer(const MatchSet& with_added, const MatchSet& counted,
                                     const std::vector<std::string>& texts, const Marks& marks,
                                     const std::vector<Places>& named, const Places& named_later);
    static bool passes_over_a_place(const MatchSet& set, const std::vector<Part>& parts,
                                    const std::vector<Places>& named);
    // Returns a bool while possibly changing the set as well; beside_its_namesake_of_today,
    // town_beside_area_of_its_name and quarter_of_named_city have the same shape.
    Result<bool> beside_namesakes_in_its_area(MatchSet& set, const MatchSet& with_added, const Places& named_later);
    // Static, yet it takes the set by non-const reference: any change it makes comes from the
    // texts and the named lists alone, without asking the gazetteer.
    static bool province_beside_settlement_of_its_name(MatchSet& set, const std::vector<std::string>& texts,
                                                       const std::vector<Places>& named);
    Result<bool> beside_its_namesake_of_today(MatchSet& set, const Part& part, const Places& added);
    Result<bool> town_beside_area_of_its_name(MatchSet& set, const std::vector<std::string>& texts,
                                              const std::vector<Part>& parts, const std::vector<Places>& named);
    Result<bool> quarter_of_named_city(MatchSet& set, const std::vector<std::string>& texts,
                                       const std::vector<Part>& parts, const std::vector<Places>& named);

    // A reference member: the connection must outlive this TextMatch, and each helper below holds
    // on to it as well.
    GazetteerConnection& gazetteer_;
    // Members are built in the order they are declared here: roles_ takes names_ and whereabouts_,
    // and narrowing_ takes whereabouts_, so moving either of those below its user would hand it an
    // object not yet constructed.
    PartNames names_{gazetteer_};
    Whereabouts whereabouts_{gazetteer_};
    PartRoles roles_{gazetteer_, names_, whereabouts_};
    Narrowing narrowing_{gazetteer_, whereabouts_};
    // Whether a part the gazetteer does not know stands between the first part and its qualifiers.
    bool unknown_between_ = false;
    // Whether the first part that names anything is a site within a town ("Buckingham, Palace").
    bool first_is_site_ = false;
    // Whether the text is being read from its end, its largest place written first.
    bool from_end_ = false;
};

}  // namespace brevanty::place_match
