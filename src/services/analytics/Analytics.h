#pragma once

// The analytics senders' place. Game logic reports through `Analytics::IAnalyticsSink`, which
// stays in core/analytics while core's records send events (core includes nothing above it).
// The senders that implement it for the two analytics services, with the reporting-player gate
// and their queues, come here, and so does the catalogue table of the game's events. Until
// they arrive the game sends nothing: its stand-in is `Analytics::NullAnalyticsSink`, beside
// the interface in core, which drops every event.

#include "core/analytics/Analytics.h"
