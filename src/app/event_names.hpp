#pragma once
// Every event name of the system, declared once: what the host sends to the
// pages, and the window events the platform sends a page about its own
// window (a page may also send a page event to another). Every emitter uses these
// names; `velquist-invoke --commands` lists them for the pages' contract.
#include <array>
#include <string_view>

#include "platform/window_events.hpp"

namespace vq::events {

// Host to pages.
inline constexpr std::string_view kTasksUpdated = "tasks:updated";
inline constexpr std::string_view kFoldersUpdated = "folders:updated";
inline constexpr std::string_view kSettingsChanged = "settings:changed";
inline constexpr std::string_view kModeChanged = "mode:changed";
inline constexpr std::string_view kWinDock = "win:dock";
inline constexpr std::string_view kCommand = "command";
inline constexpr std::string_view kReminderToast = "reminder:toast";
inline constexpr std::string_view kUpdateAvailable = "update:available";
inline constexpr std::string_view kInspirationStoreChanged = "inspiration:store:changed";
inline constexpr std::string_view kInspirationMainVisibility = "inspiration:main:visibility";
inline constexpr std::string_view kInspirationQuickShow = "inspiration:quick:show";
inline constexpr std::string_view kInspirationIdeaLocate = "inspiration:idea:locate";
inline constexpr std::string_view kInspirationCanvasOpen = "inspiration:canvas:open";
inline constexpr std::string_view kInspirationCanvasFlush = "inspiration:canvas:flush";
inline constexpr std::string_view kInspirationDrop = "inspiration:drop";
// To the idea library: files handed over with "--idea-add" were filed ({count}) or not ({count: 0, error}).
inline constexpr std::string_view kInspirationExternalAdded = "inspiration:external:added";

enum class EventSource { Host, Page, Window };

struct EventName {
  std::string_view name;
  EventSource source;
};

inline constexpr std::array kAllEvents{
    EventName{kTasksUpdated, EventSource::Host},
    EventName{kFoldersUpdated, EventSource::Host},
    EventName{kSettingsChanged, EventSource::Host},
    EventName{kModeChanged, EventSource::Host},
    EventName{kWinDock, EventSource::Host},
    EventName{kCommand, EventSource::Host},
    EventName{kReminderToast, EventSource::Host},
    EventName{kUpdateAvailable, EventSource::Host},
    EventName{kInspirationStoreChanged, EventSource::Host},
    EventName{kInspirationMainVisibility, EventSource::Host},
    EventName{kInspirationQuickShow, EventSource::Host},
    EventName{kInspirationIdeaLocate, EventSource::Host},
    EventName{kInspirationCanvasOpen, EventSource::Host},
    EventName{kInspirationCanvasFlush, EventSource::Host},
    EventName{kInspirationDrop, EventSource::Host},
    EventName{kInspirationExternalAdded, EventSource::Host},
    EventName{platform::window_events::kMoved, EventSource::Window},
    EventName{platform::window_events::kResized, EventSource::Window},
    EventName{platform::window_events::kFileDrag, EventSource::Window},
};

}  // namespace vq::events
