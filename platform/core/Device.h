#pragma once
// What the game asks of the device. On a desktop: vibration is counted (and
// forwarded to a rumble handler when a host installs one), the location
// service starts and reports running, the network is reachable through the
// local network, and the screen is the window (or the headless size).

#include <functional>

namespace platform {

enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };
enum class LocationServiceStatus { Stopped = 0, Initializing = 1, Running = 2, Failed = 3 };

class Device {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    void Vibrate();
    int VibrationCount() const { return vibrations_; }
    void SetVibrationHandler(std::function<void()> handler) { vibrationHandler_ = std::move(handler); }

    void StartLocationService() { location_ = LocationServiceStatus::Running; }
    void StopLocationService() { location_ = LocationServiceStatus::Stopped; }
    LocationServiceStatus LocationStatus() const { return location_; }

    NetworkReachability Reachability() const { return reachability_; }
    void SetReachability(NetworkReachability r) { reachability_ = r; }

    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Seconds, or kNeverSleep / kSystemSetting.
    int SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int value);
    void SetSleepTimeoutHandler(std::function<void(int)> handler) { sleepHandler_ = std::move(handler); }

private:
    int vibrations_ = 0;
    std::function<void()> vibrationHandler_;
    LocationServiceStatus location_ = LocationServiceStatus::Stopped;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
    int width_ = 540;
    int height_ = 960;
    int sleepTimeout_ = kSystemSetting;
    std::function<void(int)> sleepHandler_;
};

}  // namespace platform
