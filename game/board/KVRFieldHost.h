#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GVGUIWindow;

// What the board asks of the services around it that it does not own: samples
// played by key, GUI windows looked up by id (the dialogs that block presses, the
// game menu, the flying bonus button, the Logic panel's level buttons), the GUI
// cursor, the keyboard state and level files by path. Each entry is a plain
// function so that tests can record or script it (FieldHost() = ...; restored by
// KVRScopedFieldHost). The defaults reach the engine's services.
struct KVRFieldHost
{
    void (*PlaySample)(const std::string& key);
    // Nonzero when a GUI window with the id exists.
    int (*WindowExists)(const std::string& id);
    GVGUIWindow* (*FindWindow)(const std::string& id);
    void (*ShowWindow)(const std::string& id, int visible);
    // Moves the window to a position relative to its parent.
    void (*MoveWindow)(const std::string& id, int x, int y);
    // Screen position and size of a window; 0 when it does not exist.
    int (*GetWindowRect)(const std::string& id, int* x, int* y, int* width, int* height);
    // The Logic panel's level button 1..5: frame on (1) or off (0).
    void (*SetLogicButtonCurrent)(int button, int current);
    // GUI cursor in screen pixels, origin bottom-left.
    void (*GetCursor)(int* x, int* y);
    // The input's key state for a scan code (0x80 while held, else 0).
    int (*IsKeyDown)(uint8_t scanCode);
    // A file read through the files manager, at most `most` bytes of it (a
    // longer file gives its first `most` bytes and a warning naming it); 0
    // when it cannot be opened.
    int (*ReadFile)(const std::string& path, std::vector<uint8_t>* bytes, size_t most);
    // A whole file written through the files manager; 0 when it cannot be
    // opened, a write fails or it is not put in place (the previous file stays).
    int (*WriteFile)(const std::string& path, const std::vector<uint8_t>& bytes);
};

// The board's host table; starts with the default entries.
KVRFieldHost& FieldHost();
KVRFieldHost DefaultFieldHost();

// Saves the host table and puts it back on exit.
class KVRScopedFieldHost
{
public:
    KVRScopedFieldHost() : m_Saved(FieldHost()) {}
    ~KVRScopedFieldHost() { FieldHost() = m_Saved; }
    KVRScopedFieldHost(const KVRScopedFieldHost&) = delete;
    KVRScopedFieldHost& operator=(const KVRScopedFieldHost&) = delete;

private:
    KVRFieldHost m_Saved;
};
