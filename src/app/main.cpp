// zandoro: the game's entry point.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/GameRunner.h"
#include "persistence/Scores.h"
#include "scene/GameScene.h"
#include "engine/app/Settings.h"

using namespace ZEngine;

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
        // On the heap: in a browser Run hands the frames to the page and main's stack is gone.
        auto runner = std::make_unique<GameRunner>(
            options, std::vector<Scene::Builder>{options.demo ? Scene::Builder(DemoScene::Build) : GameScene::Builder()});
        return runner->Run();
    } catch (const std::exception& e) {
        // Script errors already name their line ("script:LINE: ...").
        const std::string message = e.what();
        std::cerr << (message.rfind("script:", 0) == 0 ? "" : "zandoro: ") << message << '\n';
        return 1;
    }
}
