/*
 * Names why an advert was shown, how showing it ended and why none was offered, with each
 * enumeration described to Boost so its names can be read at run time.
 */
#pragma once

#include "engine/core/enumeration.h"

namespace Template {

/// Why the game showed an advert; its name is logged.
enum class AdvertServedReason {
    StartGame,
    Continue,
    Skip,
    ExtraLife,
    Unpaused,
    StopGame,
    Bonus,
    Store,
    NextTurn,
    Upgrade,
    LifeLost,
    RecoverLife,
    Boost,
    Fever,
    CloseMenu,
    Opportunity,
    LevelUp,
    Offline,
    Ornament,
    Skin,
    Collect
};
// This list is kept by hand: a reason added only to the enumeration compiles but stays unknown to
// reflection.
BOOST_DESCRIBE_ENUM(AdvertServedReason, StartGame, Continue, Skip, ExtraLife, Unpaused, StopGame, Bonus, Store,
                    NextTurn, Upgrade, LifeLost, RecoverLife, Boost, Fever, CloseMenu, Opportunity, LevelUp, Offline,
                    Ornament, Skin, Collect)
enum class AdvertServedStatus { Default, Cancelled, Error };
BOOST_DESCRIBE_ENUM(AdvertServedStatus, Default, Cancelled, Error)
enum class AdvertUnavailableReason { None = 0, Experiment = 2, Unsupported = 3, Unavailable = 4 };
// The values skip 1, so they cannot serve as consecutive indices.
BOOST_DESCRIBE_ENUM(AdvertUnavailableReason, None, Experiment, Unsupported, Unavailable)

}  // namespace Template
