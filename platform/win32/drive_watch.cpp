// Disk changes from the device arrival and removal messages the system sends to every top-level
// window, received by a hidden window on the watch's own thread.
#include "platform/drive_watch.h"

#include "platform/threads.h"
#include "platform/win32/win32.h"

#include <dbt.h>

namespace platform {
namespace {

constexpr const wchar_t* WindowClass = L"DrevantaDriveWatch";
constexpr UINT_PTR SettleTimer = 1;
// How long a burst of messages must have been quiet before the watch reports it.
constexpr UINT SettleMs = 300;

} // namespace

class DriveWatchBackend {
public:
    explicit DriveWatchBackend(std::function<void()> onChange)
        : OnChange(std::move(onChange)), Ready(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~DriveWatchBackend() {
        if (Window != nullptr)
            PostMessageW(Window, WM_CLOSE, 0, 0);
        Pump.Join();
        if (Ready != nullptr)
            CloseHandle(Ready);
    }
    DriveWatchBackend(const DriveWatchBackend&) = delete;
    DriveWatchBackend& operator=(const DriveWatchBackend&) = delete;

    bool Start() {
        if (Ready == nullptr || Pump.Start([this] { Run(); }) != 0)
            return false;
        WaitForSingleObject(Ready, INFINITE);
        return Window != nullptr;
    }

private:
    static LRESULT CALLBACK Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<DriveWatchBackend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case WM_DEVICECHANGE:
            if (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)
                SetTimer(window, SettleTimer, SettleMs, nullptr);
            return TRUE;
        case WM_TIMER:
            KillTimer(window, SettleTimer);
            if (self != nullptr)
                self->OnChange();
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    void Run() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Receive;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = WindowClass;
        RegisterClassW(&windowClass); // fails harmlessly when an earlier watch registered it
        // A top-level window, never shown: the system broadcasts volume arrivals only to those.
        HWND window = CreateWindowExW(0, WindowClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                      nullptr, windowClass.hInstance, nullptr);
        if (window != nullptr)
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        Window = window;
        SetEvent(Ready);
        if (window == nullptr)
            return;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
    }

    std::function<void()> OnChange;
    HANDLE Ready;
    HWND Window = nullptr;
    Thread Pump;
};

DriveWatch::DriveWatch(std::function<void()> onChange) {
    auto backend = std::make_unique<DriveWatchBackend>(std::move(onChange));
    if (backend->Start())
        Backend = std::move(backend);
}

DriveWatch::~DriveWatch() = default;

} // namespace platform
