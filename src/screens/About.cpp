#include "screens/About.h"

#include <charconv>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "BuildSettings.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Label.h"
#include "game/GameSettings.h"
#include "game/ScreenFlow.h"

using namespace ZEngine;

namespace {

// The date the game was first released with, for a build whose date setting is unreadable.
std::tm ReleaseDate() {
    std::tm date{};
    date.tm_year = 2017 - 1900;
    date.tm_mon = 3 - 1;
    date.tm_mday = 31;
    return date;
}

bool ReadNumber(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

About::About()
    : BuildVersion_(BuildSettings::Version),
      BuildDate_(ParseDate(BuildSettings::BuildDate, ReleaseDate())),
      Links_{{{"home", GameSettings::HomePage()},
              {"privacy", GameSettings::PrivacyPage()},
              {"source", GameSettings::SourcePage()},
              {"support", GameSettings::SupportPage()}}} {}

// Filled in when first shown: the first date written in the player's language is a long
// moment in a browser, and the start screen does not show it.
void About::OnActivated() {
    if (Text == nullptr || Filled_) return;
    Filled_ = true;
    std::string text = ReplaceAll(Text->Text(), "{Version}", BuildVersion_);
    text = ReplaceAll(std::move(text), "{BuildDate}", ShortDate(BuildDate_));
    Text->SetText(text);
}

void About::OnOKClicked() { Screens->Close(); }

void About::OnPointerClick(const PointerEventData& data) {
    const int index = GetLink(data);
    if (index < 0) return;
    const std::string& id = Text->Links()[static_cast<std::size_t>(index)].id;
    if (id.empty()) return;
    for (const Link& link : Links_) {
        if (link.id != id) continue;
        Application::OpenURL(link.address);
        return;
    }
}

int About::GetLink(const PointerEventData& data) const {
    if (Text == nullptr) return -1;
    return Text->LinkIndexAt(data.position);
}

std::string About::ShortDate(const std::tm& date, const std::locale& locale) {
    std::ostringstream out;
    out.imbue(locale);
    out << std::put_time(&date, "%x");
    return out.str();
}

std::string About::ShortDate(const std::tm& date) { return Application::ShortDate(date); }

std::tm About::ParseDate(std::string_view iso, const std::tm& fallback) {
    int year = 0, month = 0, day = 0;
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-' || !ReadNumber(iso.substr(0, 4), year) ||
        !ReadNumber(iso.substr(5, 2), month) || !ReadNumber(iso.substr(8, 2), day))
        return fallback;
    if (month < 1 || month > 12 || day < 1 || day > 31) return fallback;
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    // Let the C library check the day against the month and fill in the weekday.
    std::tm check = date;
    check.tm_hour = 12;  // away from midnight, which a clock change may skip
    check.tm_isdst = -1;
    if (std::mktime(&check) == static_cast<std::time_t>(-1) || check.tm_mday != day) return fallback;
    date.tm_wday = check.tm_wday;
    date.tm_yday = check.tm_yday;
    return date;
}

std::string About::ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
