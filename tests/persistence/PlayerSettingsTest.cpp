/*
 * Exercises loading and saving of the player's settings against real files. Each test points the
 * settings code at a temporary directory of its own and collects the warnings logged, because
 * trouble with the file surfaces as a warning plus default values rather than as an exception.
 * Tests therefore check two things together: the settings that come back, and how many warnings
 * the player would get.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Settings.h"
#include "persistence/PlayerSettings.h"

using namespace ZEngine;

namespace {

// The stream closes when the function returns, so a load that follows sees all the bytes.
void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PlayerSettingsTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    // Filled by the log sink with warning lines alone; other levels are dropped, so the counts
    // below are not disturbed by them.
    std::vector<std::string> warnings;

    void SetUp() override {
        // mkdtemp replaces the six X characters in the buffer itself, which is why the pattern is
        // a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "zandoro-settings-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        Settings::SetDataDirectoryOverride(dir.string());
        Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must be gone before the fixture is.
        Log::SetSink({});
        std::error_code ignored;
        // The error_code overload reports a failed removal through its argument instead of
        // throwing.
        std::filesystem::remove_all(dir, ignored);
    }
    std::string File() const { return (dir / "Settings.xml").string(); }
};

TEST_F(PlayerSettingsTest, MissingFileGivesTheDefaultsQuietly) {
    EXPECT_EQ(PlayerSettings::Load(), PlayerSettings{});
    EXPECT_TRUE(warnings.empty());
    // Nor does reading make a missing data directory.
    Settings::SetDataDirectoryOverride((dir / "not-yet").string());
    EXPECT_EQ(PlayerSettings::Load(), PlayerSettings{});
    EXPECT_FALSE(std::filesystem::exists(dir / "not-yet"));
    EXPECT_FALSE(PlayerSettings{}.HasWindowPosition());
}

TEST_F(PlayerSettingsTest, SavedSettingsReadBackPrivately) {
    PlayerSettings changed;
    changed.Muted = true;
    changed.Fullscreen = true;
    changed.WindowWidth = 900;
    changed.WindowHeight = 500;
    changed.WindowX = -40;  // a window partly off the left edge of the desktop
    changed.WindowY = 30;
    PlayerSettings::Save(changed);
    EXPECT_EQ(PlayerSettings::Load(), changed);
    // WindowX is -40 here, so a negative coordinate must still count as a stored position.
    EXPECT_TRUE(PlayerSettings::Load().HasWindowPosition());
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    // The mask drops the file type bits; what remains must allow reading and writing to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(warnings.empty());
}

// Each file below is unusable as a whole: nothing of it is taken, the defaults come back, and
// the player hears why.
TEST_F(PlayerSettingsTest, DamagedOrForeignFileGivesTheDefaultsAndAWarning) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const struct {
        const char* what;
        // Several cases put a valid Muted=true ahead of the damage. Since Muted is false by
        // default, a loader that kept what it had read so far would fail the comparison. The
        // widths and heights at the end are proper numbers that fall outside the accepted range.
        std::string contents;
    } cases[] = {
        {"random bytes", std::string("\x1f\x8b\x08\x00garbage\xff", 13)},
        {"empty file", ""},
        {"cut short", head + "<PlayerSettings><Muted>true</Muted><Window"},
        {"another record", head + "<Scores><TopScores/></Scores>"},
        {"not a bool", head + "<PlayerSettings><Muted>loud</Muted></PlayerSettings>"},
        {"not a number",
         head + "<PlayerSettings><Muted>true</Muted><WindowWidth>wide</WindowWidth></PlayerSettings>"},
        {"window too small",
         head + "<PlayerSettings><Muted>true</Muted><WindowWidth>10</WindowWidth></PlayerSettings>"},
        {"window too tall",
         head + "<PlayerSettings><Muted>true</Muted><WindowHeight>99999</WindowHeight></PlayerSettings>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must log exactly one warning of its own.
        warnings.clear();
        PutFile(File(), c.contents);
        EXPECT_EQ(PlayerSettings::Load(), PlayerSettings{});
        EXPECT_EQ(warnings.size(), 1u);
    }
}

// An incomplete but well-formed file is not damage, so no warning is due.
TEST_F(PlayerSettingsTest, MissingMembersKeepTheirDefaults) {
    PutFile(File(), "<?xml version=\"1.0\"?><PlayerSettings><Muted>true</Muted></PlayerSettings>");
    PlayerSettings expected;
    expected.Muted = true;
    EXPECT_EQ(PlayerSettings::Load(), expected);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PlayerSettingsTest, UnwritablePlaceWarnsInsteadOfFailing) {
    // A file where the data directory should be: nothing can be saved there, nor read back.
    PutFile((dir / "blocker").string(), "x");
    Settings::SetDataDirectoryOverride((dir / "blocker" / "zandoro").string());
    PlayerSettings muted;
    muted.Muted = true;
    EXPECT_NO_THROW(PlayerSettings::Save(muted));
    // Counted before the load below, so the one warning belongs to the save.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(PlayerSettings::Load(), PlayerSettings{});
}

}  // namespace
