#pragma once
// Pictures are made on the rasteriser's threads and freed on the drawing thread. With
// glibc's default, a freed big block raises the size below which blocks come from a
// thread's own heap, so every worker's heap ends up holding megabytes of freed pictures
// (a whole played session peaked at 160 MB instead of 60). Fixing that size keeps every
// picture-sized block in a mapping of its own, handed back to the system when freed.
namespace pw::sdl {

// Once, at start, before the first picture is made.
void returnBigBlocksWhenFreed();
// Hands the free pages inside the heaps back to the system: the small blocks a scene's
// pictures and files were made with, on every thread, come free together when it is left.
void returnFreedPages();

}  // namespace pw::sdl
