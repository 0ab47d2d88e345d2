// playtest: plays the game from a script, without a window.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "playtest/driver.h"

int main(int argc, char** argv) {
    Playtest::Options options;
    CLI::App cli("Plays Kelvane Academy from a script, without a window and on virtual clocks.", "playtest");
    Playtest::AddOptions(cli, options);
    // A status ends the program here, before any driver exists.
    if (std::optional<int> status = Game::ParseCommandLine(cli, argc, argv)) return *status;

    // The driver is built inside the try, so an exception from its constructor also becomes an
    // exit code: 2 for an OptionError, 1 for another standard exception. An unreadable script is
    // reported the same way.
    try {
        Playtest::Driver driver(options, std::cout);
        if (options.script == "-") return driver.Run(std::cin);
        std::ifstream script(options.script);
        if (!script) throw Engine::IoError("Cannot read " + options.script);
        return driver.Run(script);
    } catch (const Engine::OptionError& error) {
        std::cerr << "playtest: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "playtest: " << error.what() << "\n";
        return 1;
    }
}
