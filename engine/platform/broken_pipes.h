#pragma once
// A write to a pipe or socket whose reader has gone (standard error piped
// into a program that has ended, a peer that hung up inside a library) ends
// a process with SIGPIPE by default. No such write is worth the game: the
// program ignores the signal, and the write fails with EPIPE instead.
//
// An ignored signal stays ignored across exec, so programs the game starts
// get the default back (url_launcher.cpp).

// Call first in main, before any thread exists.
void IgnoreBrokenPipes();
