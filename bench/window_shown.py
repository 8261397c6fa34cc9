#!/usr/bin/python3 -SE
"""Starts a command and waits until one of its windows shows something.

    window_shown.py NAME TIMEOUT_MS COMMAND [ARG...]

Prints "MS PID" once a window of the process (_NET_WM_PID) is viewable, its
title contains NAME, and the middle third of it is not one flat colour; MS
counts from just before the process starts. Prints "fail PID" at the
timeout. The process is left running for the caller.

It talks to the X server through libX11 directly and polls every two
milliseconds, so no tool is spawned per look: a poll costs both editors the
same and far less than the time being measured.
"""
import ctypes
import ctypes.util
import subprocess
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                   Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
# A window that goes away between two calls is no error worth stopping for.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda display, event: 0)
x11.XSetErrorHandler(ignore_errors)


def children(display, window):
    root, parent = Window(), Window()
    kids = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                          ctypes.byref(count)):
        return []
    result = [kids[i] for i in range(count.value)]
    if kids:
        x11.XFree(kids)
    return result


def prop(display, window, atom):
    kind, fmt = Atom(), ctypes.c_int()
    items, after = ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    if x11.XGetWindowProperty(display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                              ctypes.byref(items), ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
        return None
    try:
        if fmt.value == 32:
            return ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if items.value else None
        return ctypes.string_at(data, items.value * fmt.value // 8)
    finally:
        x11.XFree(data)


def painted(display, window):
    attrs = XWindowAttributes()
    if not x11.XGetWindowAttributes(display, window, ctypes.byref(attrs)) or attrs.map_state != IS_VIEWABLE:
        return False
    w, h = attrs.width // 3, attrs.height // 3
    if w <= 0 or h <= 0:
        return False
    image = x11.XGetImage(display, window, w, h, w, h, ALL_PLANES, Z_PIXMAP)
    if not image:
        return False
    try:
        img = image.contents
        data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        step = max(1, img.bits_per_pixel // 8)
        row = w * step
        first = data[:step]
        return any(data[y * img.bytes_per_line:y * img.bytes_per_line + row] != first * w for y in range(h))
    finally:
        x11.XFree(img.data)
        x11.XFree(image)


def main():
    if len(sys.argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    name, timeout_ms, command = sys.argv[1].encode(), int(sys.argv[2]), sys.argv[3:]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.stderr.write("no X display\n")
        return 2
    root = x11.XDefaultRootWindow(display)
    pid_atom = x11.XInternAtom(display, b"_NET_WM_PID", 0)
    name_atoms = [x11.XInternAtom(display, b"_NET_WM_NAME", 0), x11.XInternAtom(display, b"WM_NAME", 0)]
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = process.pid
    while (time.monotonic() - start) * 1000 < timeout_ms:
        # Top-level windows and, under a window manager, its frames' children.
        stack = children(display, root)
        while stack:
            window = stack.pop()
            if prop(display, window, pid_atom) == pid:
                title = next((t for t in (prop(display, window, a) for a in name_atoms) if t), b"")
                if name in title and painted(display, window):
                    print(round((time.monotonic() - start) * 1000), pid)
                    return 0
            else:
                stack.extend(children(display, window))
        time.sleep(0.002)
    print("fail", pid)
    return 1


if __name__ == "__main__":
    sys.exit(main())
