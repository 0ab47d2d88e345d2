// academy: the game in a window.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/launch.h"
#include "engine/core/errors.h"
#include "engine/platform/window.h"

int main(int argc, char** argv) {
    Game::LaunchOptions options;
    CLI::App cli("Kelvane Academy: run a school for secret agents, in a window.", "academy");
    Game::AddLaunchOptions(cli, options);
    // Tests whether there is a status, not whether it is zero: `--help` gives 0 and still ends the
    // program here.
    if (std::optional<int> status = Game::ParseCommandLine(cli, argc, argv)) return *status;

    try {
        // `AssembleApplication` checks again, but only once the window exists; checking here lets
        // a bad setting end the run before a window opens.
        Game::CheckSettings(options);
        auto window =
            std::make_shared<Engine::Window>(Engine::Window::Options{"Kelvane Academy", options.width, options.height});
        std::unique_ptr<Engine::Application> app = Game::AssembleApplication(options, {.graphics = window});
        Game::ConnectInput(window->Feed());
        window->Run(*app);
        // Copied out, since the application that knows it is destroyed next.
        const std::optional<Engine::Application::Failure> failure = app->Failed();
        // The scenes end before the window, whose context their resources belong to.
        app.reset();
        if (!failure) return 0;
        std::cerr << "academy: " << failure->reason << "\n";
        return failure->status;
    } catch (const Engine::OptionError& error) {
        std::cerr << "academy: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "academy: " << error.what() << "\n";
        return 1;
    }
}
