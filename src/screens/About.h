// About: the about screen. When created it fills the version and the build date (in the short
// date format of the player's locale) into its text, whose link tags carry identifiers; a click
// on a link opens the address that the link table gives for its identifier in the browser. A
// click beside every link, on a link without identifier or with one the table does not know
// does nothing. OK closes the screen.
#pragma once

#include <array>
#include <ctime>
#include <locale>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/PointerClickHandler.h"

namespace ZEngine {
class Label;
}
class ScreenFlow;

class About : public ZEngine::Component, public ZEngine::PointerClickHandler {
  public:
    struct Link {
        std::string id;       // the identifier in the text's link tag
        std::string address;  // the web address it opens
    };

    ZEngine::Label* Text = nullptr;  // the about text, with "{Version}", "{BuildDate}" and link tags
    ScreenFlow* Screens = nullptr;   // the scene's screens; set by the scene

    // Reads the build date and the link table (home, privacy, source, support) from the build
    // settings.
    About();

    // Pops the about screen.
    void OnOKClicked();
    // Opens the first table entry whose identifier equals the clicked link's, exactly.
    void OnPointerClick(const ZEngine::PointerEventData& data) override;
    // Writes the version and the build date into the text, the first time the screen shows.
    void OnActivated() override;

    const std::array<Link, 4>& LinkTable() const { return Links_; }
    const std::tm& BuildDate() const { return BuildDate_; }

    // date in the short date format ("%x") of locale.
    static std::string ShortDate(const std::tm& date, const std::locale& locale);
    // date in the short date format of the player's locale (the environment's), or of the
    // classic locale when the environment names one this system does not have.
    static std::string ShortDate(const std::tm& date);
    // An ISO date "YYYY-MM-DD" at midnight; the given fallback when it is not one.
    static std::tm ParseDate(std::string_view iso, const std::tm& fallback);
    // text with every occurrence of from replaced by to.
    static std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

  private:
    // The index of the link under the click in the text's links, or -1.
    int GetLink(const ZEngine::PointerEventData& data) const;

    std::string BuildVersion_;  // the game's version, "1.0.0"
    bool Filled_ = false;       // the text has its version and date
    std::tm BuildDate_{};       // the configured build date (the release date by default), midnight
    std::array<Link, 4> Links_;
};
