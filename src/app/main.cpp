// zandoro: the game's entry point.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/GameRunner.h"
#include "app/ReplayViewer.h"
#include "engine/core/RegularFile.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Settings.h"
#include "gamescene/GameScene.h"
#include "persistence/Scores.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayFile.h"

using namespace ZEngine;

namespace {

// Plays a replay headless: 0 when it reproduced its result, 1 when it came out differently,
// 2 when the file is not a replay this build can play.
int CheckReplayFile(const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = RegularFile::Read(path, ReplayFile::MaxFileBytes);
    } catch (const RegularFile::Error& e) {
        std::cerr << "zandoro: " << e.what() << '\n';
        return 2;
    }
    if (!bytes) {
        std::cerr << "zandoro: no such file: " << path << '\n';
        return 2;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const ReplayCheck check = ReplayCheck::Run({data, bytes->size()});
    switch (check.verdict) {
        case ReplayCheck::Verdict::Reproduced:
            std::cout << check.Line() << '\n' << check.About() << '\n';
            return 0;
        case ReplayCheck::Verdict::Differed:
            std::cout << check.Line() << '\n' << check.About() << '\n';
            std::cerr << "zandoro: the replay came out differently: " << check.message << '\n';
            return 1;
        case ReplayCheck::Verdict::Refused:
            break;
    }
    std::cerr << "zandoro: " << path << ": " << check.message << '\n';
    return 2;
}

// Shows a replay in a window; a file that is not a replay is refused as headless (exit 2).
int WatchReplayFile(const CommandLineOptions& options) {
    try {
        const std::optional<std::string> bytes = RegularFile::Read(*options.replay, ReplayFile::MaxFileBytes);
        if (!bytes) throw ReplayFile::Error("no such file");
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        Replay replay = ReplayFile::Read({data, bytes->size()});
        if (const std::string refusal = ReplayCheck::RulesRefusal(replay); !refusal.empty())
            throw ReplayFile::Error(refusal);
        auto viewer = std::make_unique<ReplayViewer>(options, std::move(replay));
        return viewer->Run();
    } catch (const std::exception& e) {
        std::cerr << "zandoro: " << *options.replay << ": " << e.what() << '\n';
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLineResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const CommandLineOptions& options = *parsed.options;
    if (options.dataDir) Settings::SetDataDirectoryOverride(*options.dataDir);
    try {
        if (options.printScores) {
            // The table as the game would load it: an unreadable file counts as empty.
            std::cout << Scores::FormatTable(Scores::Instance());
            return 0;
        }
        if (options.replay && !options.headless) return WatchReplayFile(options);
        if (options.replay) {
            // One turn of the loop plays the whole replay; in a browser the page then learns the status.
            auto status = std::make_shared<int>(2);
            const std::string path = *options.replay;
            return MainLoop::Run(
                [status, path] {
                    *status = CheckReplayFile(path);
                    return false;
                },
                [status] { return *status; });
        }
        // On the heap: in a browser Run hands the frames to the page and main's stack is gone.
        std::vector<Scene::Builder> scenes;  // none: the game, on tape
        if (options.demo) scenes.push_back(DemoScene::Build);
        auto runner = std::make_unique<GameRunner>(options, std::move(scenes));
        return runner->Run();
    } catch (const std::exception& e) {
        // Script errors already name their line ("script:LINE: ...").
        const std::string message = e.what();
        std::cerr << (message.rfind("script:", 0) == 0 ? "" : "zandoro: ") << message << '\n';
        return 1;
    }
}
