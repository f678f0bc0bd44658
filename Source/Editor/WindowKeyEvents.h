#pragma once

// Whether the framework's X window of an editor asks the X server for key events.
// A window that does not is passed over: X hands a key pressed while the pointer
// rests on it to the nearest ancestor that asks, the host's window. The framework
// keeps a key window of its own for the keys its focused text fields take, which
// this leaves as it is. Nothing happens where there is no X.
namespace WindowKeyEvents
{
void select (void* nativeWindow, bool keys);
} // namespace WindowKeyEvents
