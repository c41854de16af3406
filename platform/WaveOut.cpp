#include "platform/WaveOut.h"

#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct WaveOutDevice {
  snd_pcm_t* pcm;
  std::FILE* file;
  DWORD blockAlign;
};

namespace {

// The WAV file of this process: its path and the data bytes written so far.
std::string g_wavePath;
DWORD g_waveDataBytes = 0;

void Put16(unsigned char* p, unsigned v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, DWORD v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool WriteWaveHeader(std::FILE* f, const WAVEFORMATEX& format, DWORD dataBytes) {
  unsigned char h[44];
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, WAVE_FORMAT_PCM);
  Put16(h + 22, format.nChannels);
  Put32(h + 24, format.nSamplesPerSec);
  Put32(h + 28, format.nAvgBytesPerSec);
  Put16(h + 32, format.nBlockAlign);
  Put16(h + 34, format.wBitsPerSample);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
  return std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, f) == sizeof h;
}

// ALSA reports a missing card on stderr by itself; the answer of
// waveOutOpen says it already.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SetWaveOutputFile(const char* path) {
  // The variable reaches every copy of this layer in the process, the
  // speech library's included.
  if (path != nullptr && *path != 0)
    setenv("KESTRELON_WAVE_FILE", path, 1);
  else
    unsetenv("KESTRELON_WAVE_FILE");
}

MMRESULT waveOutOpen(HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR, DWORD flags) {
  if (device == nullptr || format == nullptr)
    return MMSYSERR_INVALPARAM;
  *device = nullptr;
  if (deviceId != WAVE_MAPPER && deviceId != 0)
    return MMSYSERR_BADDEVICEID;
  if (callback != 0 || flags != CALLBACK_NULL)
    return MMSYSERR_INVALPARAM;
  if (format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels < 1 || format->nChannels > 2 ||
      (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) || format->nSamplesPerSec == 0 ||
      format->nBlockAlign != format->nChannels * format->wBitsPerSample / 8)
    return WAVERR_BADFORMAT;
  const char* path = std::getenv("KESTRELON_WAVE_FILE");
  if (path != nullptr && *path != 0) {
    bool again = g_wavePath == path;
    std::FILE* f = std::fopen(path, again ? "r+b" : "w+b");
    if (f == nullptr)
      return MMSYSERR_ERROR;
    if (!again) {
      g_wavePath = path;
      g_waveDataBytes = 0;
    }
    if (!WriteWaveHeader(f, *format, g_waveDataBytes) || std::fseek(f, 44 + g_waveDataBytes, SEEK_SET) != 0) {
      std::fclose(f);
      return MMSYSERR_ERROR;
    }
    auto* d = new WaveOutDevice{nullptr, f, format->nBlockAlign};
    *device = d;
    return MMSYSERR_NOERROR;
  }
  snd_lib_error_set_handler(QuietAlsa);
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
    return MMSYSERR_BADDEVICEID;
  snd_pcm_format_t sample = format->wBitsPerSample == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_U8;
  if (snd_pcm_set_params(pcm, sample, SND_PCM_ACCESS_RW_INTERLEAVED, format->nChannels,
                         format->nSamplesPerSec, 1, 500000) < 0) {
    snd_pcm_close(pcm);
    return WAVERR_BADFORMAT;
  }
  *device = new WaveOutDevice{pcm, nullptr, format->nBlockAlign};
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) {
  if (device == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(WAVEHDR) || (header->lpData == nullptr && header->dwBufferLength != 0))
    return MMSYSERR_INVALPARAM;
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size) {
  if (device == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(WAVEHDR))
    return MMSYSERR_INVALPARAM;
  if ((header->dwFlags & WHDR_PREPARED) == 0)
    return WAVERR_UNPREPARED;
  DWORD bytes = header->dwBufferLength - header->dwBufferLength % device->blockAlign;
  if (device->file != nullptr) {
    if (bytes > 0 && std::fwrite(header->lpData, 1, bytes, device->file) != bytes)
      return MMSYSERR_ERROR;
    g_waveDataBytes += bytes;
    // The header is rewritten from the file's own format fields.
    unsigned char sizes[4];
    Put32(sizes, 36 + g_waveDataBytes);
    std::fseek(device->file, 4, SEEK_SET);
    std::fwrite(sizes, 1, 4, device->file);
    Put32(sizes, g_waveDataBytes);
    std::fseek(device->file, 40, SEEK_SET);
    std::fwrite(sizes, 1, 4, device->file);
    std::fseek(device->file, 0, SEEK_END);
    std::fflush(device->file);
  } else {
    snd_pcm_uframes_t frames = bytes / device->blockAlign;
    const char* data = header->lpData;
    while (frames > 0) {
      snd_pcm_sframes_t n = snd_pcm_writei(device->pcm, data, frames);
      if (n < 0)
        n = snd_pcm_recover(device->pcm, static_cast<int>(n), 1);
      if (n < 0)
        return MMSYSERR_ERROR;
      frames -= static_cast<snd_pcm_uframes_t>(n);
      data += static_cast<size_t>(n) * device->blockAlign;
    }
  }
  header->dwFlags |= WHDR_DONE;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) {
  if (device == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(WAVEHDR))
    return MMSYSERR_INVALPARAM;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device) {
  if (device == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (device->pcm != nullptr)
    snd_pcm_drain(device->pcm);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device) {
  if (device == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (device->pcm != nullptr)
    snd_pcm_close(device->pcm);
  if (device->file != nullptr)
    std::fclose(device->file);
  delete device;
  return MMSYSERR_NOERROR;
}
