#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/programs.h"

namespace Testing {

/// The texts on screen at each `ui` of a run, in order, how loud each `sound` heard the mix, and its last `state`.
struct PlayedSample {
    std::vector<std::vector<std::string>> screens;
    std::vector<double> loudness;
    nlohmann::json state;
};

/// Plays a sample through the playtest program by real taps, as CI does, and expects it to end well with no error
/// logged.
inline PlayedSample PlaySample(const std::string& scene, const std::string& script, const std::string& options = {}) {
    const ProgramRun run = RunProgram(
        (ProgramFolder() / "playtest").string() + " --scene " + scene + " --epoch 1800000000 " + options + " -",
        script);
    EXPECT_EQ(run.status, 0) << run.err;
    PlayedSample played;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json answer = nlohmann::json::parse(line);
        if (answer.contains("texts")) {
            std::vector<std::string> texts;
            for (const auto& text : answer["texts"]) texts.push_back(text["text"]);
            played.screens.push_back(std::move(texts));
        } else if (answer.contains("loudness")) {
            played.loudness.push_back(answer["loudness"]);
        } else {
            played.state = answer;
        }
    }
    EXPECT_EQ(played.state.value("errors", -1), 0) << run.err;
    return played;
}

}  // namespace Testing
