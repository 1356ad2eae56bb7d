// The real console. When standard input and output are both terminals, the
// text page (platform/posix.cpp) is shown through curses: it is drawn, only
// the cells that changed since the last drawing, whenever the program is
// about to wait (a key, a pause, a program it starts). Otherwise the console
// is plain text: nothing is drawn while running, each key wait writes the
// page to standard output as 25 lines of UTF-8 and reads one byte of
// standard input as the key.
#define _XOPEN_SOURCE_EXTENDED 1

#include <fcntl.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "common/cp437.h"
#include "platform/fatal.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

enum class Mode { undecided, curses, plain };

// The console's state beyond the page.
struct Terminal {
  Mode mode = Mode::undecided;  ///< decided at the first need
  bool cursesActive = false;    ///< between the start (or a resume) and endwin
  bool scanCodeNext = false;    ///< the last key delivered was a lead 0
  uint8_t scanCode = 0;         ///< the code to deliver after the lead 0
  uint8_t drawn[kPageBytes];    ///< the page as the terminal shows it
  bool drawnValid = false;      ///< drawn holds what the terminal shows
  short pairs[16 * 16] = {};    ///< colour pair of curses fg * 16 + bg, 0 none
  short nextPair = 1;           ///< the next free colour pair
  int ctrlEndKey = 0;           ///< curses key code of Ctrl-End
  int ctrlHomeKey = 0;          ///< curses key code of Ctrl-Home
  int cgaReads = 0;             ///< status port reads so far
};

Terminal term;

// The curses colour of each PC colour 0 to 7; curses numbers red as 1 and
// blue as 4, the PC the other way round.
constexpr short kCursesColour[8] = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                    COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                    COLOR_YELLOW, COLOR_WHITE};

// Codes for Ctrl-End and Ctrl-Home where the terminal description names no
// key for them; above every code curses gives out itself.
constexpr int kOwnCtrlEnd = KEY_MAX + 1;
constexpr int kOwnCtrlHome = KEY_MAX + 2;

// Extended keys: curses key code and the PC scan code delivered after a 0.
struct ExtendedKey {
  int key;
  uint8_t scanCode;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {KEY_F(1), 59},  {KEY_F(2), 60},  {KEY_F(3), 61}, {KEY_F(4), 62},
    {KEY_F(5), 63},  {KEY_F(6), 64},  {KEY_F(7), 65}, {KEY_F(8), 66},
    {KEY_F(9), 67},  {KEY_F(10), 68}, {KEY_HOME, 71}, {KEY_A1, 71},
    {KEY_UP, 72},    {KEY_PPAGE, 73}, {KEY_A3, 73},   {KEY_LEFT, 75},
    {KEY_RIGHT, 77}, {KEY_END, 79},   {KEY_C1, 79},   {KEY_DOWN, 80},
    {KEY_NPAGE, 81}, {KEY_C3, 81},    {KEY_IC, 82},   {KEY_DC, 83},
    {KEY_BTAB, 15},
};

// Escape sequences of Ctrl-End and Ctrl-Home that common terminals send
// (xterm and its descendants, tmux, rxvt), bound when the terminal
// description has not bound them already.
constexpr const char* kCtrlEndSequences[] = {"\033[1;5F", "\033[4;5~",
                                             "\033[8^"};
constexpr const char* kCtrlHomeSequences[] = {"\033[1;5H", "\033[1;5~",
                                              "\033[7^"};

// ---- Curses ----------------------------------------------------------------

int keyOfCapability(const char* name) {
  char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return 0;
  int key = key_defined(sequence);
  return key > 0 ? key : 0;
}

void bindSequences(const char* const* sequences, size_t count, int key) {
  for (size_t i = 0; i < count; ++i) {
    if (key_defined(sequences[i]) == 0) define_key(sequences[i], key);
  }
}

void findControlKeys() {
  term.ctrlEndKey = keyOfCapability("kEND5");
  term.ctrlHomeKey = keyOfCapability("kHOM5");
  if (term.ctrlEndKey == 0) term.ctrlEndKey = kOwnCtrlEnd;
  if (term.ctrlHomeKey == 0) term.ctrlHomeKey = kOwnCtrlHome;
  bindSequences(kCtrlEndSequences, std::size(kCtrlEndSequences),
                term.ctrlEndKey);
  bindSequences(kCtrlHomeSequences, std::size(kCtrlHomeSequences),
                term.ctrlHomeKey);
}

void endCursesAtExit() { internal::restoreTerminal(); }

bool startCurses() {
  std::setlocale(LC_ALL, "");
  // Before curses starts, so that curses finds the signals taken and puts no
  // handlers of its own over them.
  internal::catchEndingSignals();
  if (newterm(nullptr, stdout, stdin) == nullptr) return false;
  internal::endOnBrokenPipe();
  term.cursesActive = true;
  set_escdelay(25);  // Esc alone is a key; wait only briefly for a sequence
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  if (has_colors()) start_color();
  findControlKeys();
  std::atexit(endCursesAtExit);
  return true;
}

Mode mode() {
  if (term.mode == Mode::undecided) {
    term.mode =
        isatty(0) && isatty(1) && startCurses() ? Mode::curses : Mode::plain;
  }
  return term.mode;
}

short colourPair(short foreground, short background) {
  short& pair = term.pairs[foreground * 16 + background];
  if (pair == 0 && term.nextPair < COLOR_PAIRS) {
    init_pair(term.nextPair, foreground, background);
    pair = term.nextPair++;
  }
  return pair;
}

// Curses attributes and colour pair of a PC attribute. A background of 8 to
// 15 is the PC's blink bit; its low three bits give the colour shown.
void cursesLook(uint8_t attribute, attr_t& attrs, short& pair) {
  int foreground = attribute & 15;
  int background = (attribute >> 4) & 7;
  bool bright = foreground >= 8;
  attrs = A_NORMAL;
  pair = 0;
  if (!has_colors()) {
    if (bright) attrs |= A_BOLD;
    if (background != 0) attrs |= A_REVERSE;
  } else if (COLORS >= 16) {
    pair = colourPair(
        static_cast<short>(kCursesColour[foreground & 7] + (bright ? 8 : 0)),
        kCursesColour[background]);
  } else {
    pair = colourPair(kCursesColour[foreground & 7], kCursesColour[background]);
    if (bright) attrs |= A_BOLD;
  }
}

// Brings the terminal up to the page: the cells that changed (all after a
// resize), then the cursor at the console cursor in the console's shape.
void draw() {
  if (mode() != Mode::curses) return;
  term.cursesActive = true;  // a refresh after endwin resumes curses
  const uint8_t* page = textPage();
  int rows = LINES < kRows ? LINES : kRows;
  int columns = COLS < kColumns ? COLS : kColumns;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int i = 2 * (r * kColumns + c);
      if (term.drawnValid && page[i] == term.drawn[i] &&
          page[i + 1] == term.drawn[i + 1]) {
        continue;
      }
      uint8_t ch = page[i];
      wchar_t text[2] = {ch == 0 || ch == 255
                             ? L' '
                             : static_cast<wchar_t>(cp437ToUnicode(ch)),
                         L'\0'};
      attr_t attrs;
      short pair;
      cursesLook(page[i + 1], attrs, pair);
      cchar_t cell;
      setcchar(&cell, text, attrs, pair, nullptr);
      mvadd_wch(r, c, &cell);  // fails at the last cell, but writes it
    }
  }
  std::memcpy(term.drawn, page, kPageBytes);
  term.drawnValid = true;

  // Start line 15 and end line 0 is the PC's way of hiding the cursor; any
  // start line past the end line, or with bit 5 set, shows none.
  int start = cursorShape() >> 8;
  int end = cursorShape() & 0xFF;
  int row = cursorRow() - 1;
  int column = cursorColumn() - 1;
  bool hidden = (start & 0x20) || start > end || row >= LINES || column >= COLS;
  if (!hidden) move(row, column);
  curs_set(hidden ? 0 : 1);
  refresh();
}

uint8_t extendedKey(uint8_t scanCode) {
  term.scanCodeNext = true;
  term.scanCode = scanCode;
  return 0;
}

uint8_t cursesKey() {
  draw();
  for (;;) {
    wint_t ch;
    int kind = get_wch(&ch);
    if (kind == ERR) {
      if (errno == EINTR) continue;
      return 13;  // the terminal is gone: as at the end of input
    }
    if (kind == KEY_CODE_YES) {
      int key = static_cast<int>(ch);
      if (key == KEY_RESIZE) {
        clearok(stdscr, TRUE);
        term.drawnValid = false;
        draw();
        continue;
      }
      if (key == KEY_ENTER) return 13;
      if (key == KEY_BACKSPACE) return 8;
      if (key == term.ctrlEndKey) return extendedKey(117);
      if (key == term.ctrlHomeKey) return extendedKey(119);
      for (const ExtendedKey& e : kExtendedKeys) {
        if (e.key == key) return extendedKey(e.scanCode);
      }
      continue;  // a key the PC program does not know
    }
    if (ch == L'\n' || ch == L'\r') return 13;
    if (ch == 127 || ch == 8) return 8;
    if (ch == 0) continue;  // would read as the lead of an extended key
    int code = unicodeToCp437(static_cast<char32_t>(ch));
    if (code >= 0) return static_cast<uint8_t>(code);
  }
}

// ---- Plain text ------------------------------------------------------------

void writeTranscript() {
  internal::catchEndingSignals();  // a closed output fails the write below
  for (const std::string& line : internal::pageLines(textPage())) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    fatalIoError(kDeviceWriteFault, "CON");
  }
}

// One byte of standard input as a key; at the end of input 13.
uint8_t plainByte() {
  unsigned char byte;
  for (;;) {
    ssize_t n = read(0, &byte, 1);
    if (n == 1) return byte == '\n' ? 13 : byte;
    if (n < 0 && errno == EINTR) continue;
    return 13;
  }
}

}  // namespace

void internal::hookAdded() { internal::catchEndingSignals(); }

void internal::ringBell() {
  if (mode() == Mode::curses) beep();
}

void internal::restoreTerminal() {
  if (term.cursesActive) endwin();
  term.cursesActive = false;
}

uint8_t readKey() {
  if (term.scanCodeNext) {
    term.scanCodeNext = false;
    // In plain mode the scan code is the next byte of input, read without
    // another transcript: it belongs to the same key.
    return mode() == Mode::curses ? term.scanCode : plainByte();
  }
  if (mode() == Mode::curses) return cursesKey();
  writeTranscript();
  uint8_t key = plainByte();
  term.scanCodeNext = key == 0;
  return key;
}

void delayMs(int ms) {
  draw();
  if (ms <= 0) return;
  timespec left = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

uint8_t videoMode() { return 3; }
bool snowCheck() { return false; }

// There is no CGA; the port alternates between display time and a vertical
// retrace so that a loop waiting for either edge still ends.
uint8_t readCgaStatus() { return (term.cgaReads++ & 1) ? 9 : 0; }

void disableInterrupts() {}
void enableInterrupts() {}

void printerWrite(std::string_view bytes) {
  const char* device =
      access("/dev/usb/lp0", F_OK) == 0 ? "/dev/usb/lp0" : "/dev/lp0";
  int fd = open(device, O_WRONLY | O_APPEND | O_NOCTTY);
  if (fd < 0) fatalIoError(kDeviceWriteFault, "LPT1");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      fatalIoError(kDeviceWriteFault, "LPT1");
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) fatalIoError(kDeviceWriteFault, "LPT1");
}

SystemDate systemDate() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  if (now == static_cast<std::time_t>(-1) ||
      localtime_r(&now, &local) == nullptr) {
    return {0, 0, 0};
  }
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void runProgram(const std::string& path, const std::vector<std::string>& args) {
  draw();
  internal::startProgram(path, args);
}

}  // namespace platform
