/*
 * Encodes a Pcm as a complete Ogg Vorbis stream in memory. Samples enter libvorbis in chunks,
 * finished blocks become packets, libogg gathers the packets into pages, and Append adds each page
 * to the output. The stream serial comes from the caller, not from a random source.
 */
#include "tools/soundgen/vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

constexpr int kChunkFrames = 1024;

void Append(std::string* bytes, const ogg_page& page) {
  bytes->append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  bytes->append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

bool EncodeVorbis(const Pcm& pcm, float quality, uint32_t serial, std::string* bytes, std::string* error) {
  bytes->clear();
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
    // Only info has been set up at this point, so nothing else needs clearing.
    vorbis_info_clear(&info);
    *error = "the encoder refused the format";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // Dropping the top bit keeps the serial from turning negative as an int.
  ogg_stream_init(&stream, static_cast<int>(serial & 0x7FFFFFFF));

  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  // The headers stand on pages of their own, as players expect.
  while (ogg_stream_flush(&stream, &page) != 0) Append(bytes, page);

  const size_t frames = pcm.Frames();
  size_t done = 0;
  bool end_of_stream = false;
  while (!end_of_stream) {
    const size_t chunk = std::min<size_t>(kChunkFrames, frames - done);
    if (chunk == 0) {
      // A count of 0 tells the encoder that the input is over, so that it releases its last blocks
      // and marks the end of the stream.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (size_t i = 0; i < chunk; ++i)
        for (int ch = 0; ch < pcm.channels; ++ch) buffer[ch][i] = pcm.samples[(done + i) * pcm.channels + ch];
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      done += chunk;
    }
    // A chunk may complete no block or several, since the encoder buffers its input.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here, because the bitrate manager hands them out below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(bytes, page);
          if (ogg_page_eos(&page)) end_of_stream = true;
        }
      }
    }
    // If the end page has not come out by itself, the rest is flushed and the loop ended;
    // otherwise it would go round with empty chunks.
    if (chunk == 0 && !end_of_stream) {
      while (ogg_stream_flush(&stream, &page) != 0) Append(bytes, page);
      end_of_stream = true;
    }
  }

  // Info goes last, because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}
