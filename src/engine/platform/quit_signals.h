#pragma once

namespace Engine::QuitSignals {

/// Forgets any signal that came before. From now on SIGINT and SIGTERM only mark that a quit was asked for, so that the
/// program can take its quit path. A second signal of the same kind ends the program at once, as if nothing had been
/// caught.
void Catch();
/// Whether one of them has come since `Catch`.
bool Received();

}  // namespace Engine::QuitSignals
