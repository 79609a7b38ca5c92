#pragma once
// Ogg Vorbis encoding of synthesised PCM with libvorbisenc. The stream's
// serial number is the caller's, so that a file's bytes depend on nothing
// but its samples, its quality and its serial.
#include <cstdint>
#include <string>

#include "tools/soundgen/synth.h"

// Encodes at the VBR quality (-0.1..1); false with a message on failure.
bool EncodeVorbis(const Pcm& pcm, float quality, uint32_t serial, std::string* bytes, std::string* error);
