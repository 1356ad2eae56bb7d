// The real console. When standard input and output are both terminals and
// the terminal can place its cursor, the text page (platform/console.cpp) is
// shown through curses: it is drawn, only the cells that changed since the
// last drawing, whenever the program is about to wait (a key, a pause, a
// program it starts) and at the end. Otherwise the console is plain text:
// nothing is drawn while running, each key wait writes the page to standard
// output as 25 lines of UTF-8 and reads a key from standard input: one byte,
// or one key press without echo when standard input is a terminal.
//
// The page stands centred in a larger terminal, from its first row in one
// of 24 rows, and in a smaller one a notice of the size needed stands
// instead (platform/page_placement.h); a resize is followed at the next
// drawing or key read. While the notice stands no key is taken, so that no
// wait ends with its page unseen.
//
// Keys reach the program as the PC delivers them. Curses reads the
// sequences that the terminal description names; every other escape
// sequence is read whole here (platform/key_sequences.h), so that it is one
// key and never an Esc.
#define _XOPEN_SOURCE_EXTENDED 1

#include <fcntl.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>

#include "common/cp437.h"
#include "platform/fatal.h"
#include "platform/internal.h"
#include "platform/key_sequences.h"
#include "platform/page_placement.h"
#include "platform/platform.h"

namespace platform {
namespace {

using internal::kExtended;
using internal::kUnknownKey;

enum class Mode { undecided, curses, plain };

// One unit of input: a character or a key code that curses made of a
// sequence.
struct Unit {
  bool keyCode;  ///< value is a curses key code, not a character
  int value;     ///< the key code or the character (Unicode)
};

// How a code page 437 character is shown: the character itself where the
// locale can encode it, else the terminal's line-drawing character or a
// look-alike of one cell.
struct Glyph {
  wchar_t character;  ///< what goes into the cell
  attr_t extra;       ///< A_ALTCHARSET for a line-drawing character
};

// The console's state beyond the page.
struct Terminal {
  Mode mode = Mode::undecided;  ///< decided at the first need
  bool cursesActive = false;    ///< between the start (or a resume) and endwin
  bool scanCodeNext = false;    ///< the last key delivered was a lead 0
  bool scanCodeFromInput = false;  ///< ... and its code is the next byte
  uint8_t scanCode = 0;            ///< the code to deliver after the lead 0
  uint8_t drawn[kPageBytes];       ///< the page as the terminal shows it
  bool drawnValid = false;         ///< drawn holds what the terminal shows
  internal::PagePlacement placed = {};  ///< where drawn stands
  bool noticeShown = false;  ///< the terminal is too small and shows the notice
  short pairs[16 * 16] = {};    ///< colour pair of curses fg * 16 + bg, 0 none
  short nextPair = 1;           ///< the next free colour pair
  Glyph glyphs[256] = {};       ///< how each character is shown
  int escDelay = 25;            ///< ms to wait for the rest of a sequence
  std::deque<Unit> pending;     ///< input read ahead and not yet taken
  bool keyTerminal = false;     ///< plain mode, standard input a terminal
  termios savedTermios = {};    ///< its settings while no key is read
  bool termiosChanged = false;  ///< they are changed now
};

Terminal term;

// The curses colour of each PC colour 0 to 7; curses numbers red as 1 and
// blue as 4, the PC the other way round.
constexpr short kCursesColour[8] = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                    COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                    COLOR_YELLOW, COLOR_WHITE};

// Keys that curses names and their PC keys; curses codes not listed are
// read from the sequence curses bound them to.
struct CursesKey {
  int key;
  int pcKey;
};

constexpr CursesKey kCursesKeys[] = {
    {KEY_ENTER, 13},
    {KEY_BACKSPACE, 8},
    {KEY_BTAB, kExtended + 15},
    {KEY_F(1), kExtended + 59},
    {KEY_F(2), kExtended + 60},
    {KEY_F(3), kExtended + 61},
    {KEY_F(4), kExtended + 62},
    {KEY_F(5), kExtended + 63},
    {KEY_F(6), kExtended + 64},
    {KEY_F(7), kExtended + 65},
    {KEY_F(8), kExtended + 66},
    {KEY_F(9), kExtended + 67},
    {KEY_F(10), kExtended + 68},
    {KEY_F(11), kExtended + 133},
    {KEY_F(12), kExtended + 134},
    {KEY_HOME, kExtended + 71},
    {KEY_UP, kExtended + 72},
    {KEY_PPAGE, kExtended + 73},
    {KEY_LEFT, kExtended + 75},
    {KEY_RIGHT, kExtended + 77},
    {KEY_END, kExtended + 79},
    {KEY_DOWN, kExtended + 80},
    {KEY_NPAGE, kExtended + 81},
    {KEY_IC, kExtended + 82},
    {KEY_DC, kExtended + 83},
};

// Ctrl-Space and Ctrl-@ send a NUL, which the PC delivers as extended 3.
constexpr int kNulKey = kExtended + 3;

// One-cell look-alikes of the letters from code 128 on, where the locale has
// no such letter: the letter without its accent.
constexpr char kLookAlikes[] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?";  // codes 128 to 168

// ---- Characters ------------------------------------------------------------

// The line-drawing or block character of the terminal that stands for a
// code page 437 character; 0 for none. Double lines become single ones.
chtype lineDrawing(uint8_t c) {
  switch (c) {
    case 179:
    case 186:
      return ACS_VLINE;
    case 196:
    case 205:
      return ACS_HLINE;
    case 180:
    case 181:
    case 182:
    case 185:
      return ACS_RTEE;
    case 195:
    case 198:
    case 199:
    case 204:
      return ACS_LTEE;
    case 193:
    case 202:
    case 207:
    case 208:
      return ACS_BTEE;
    case 194:
    case 203:
    case 209:
    case 210:
      return ACS_TTEE;
    case 197:
    case 206:
    case 215:
    case 216:
      return ACS_PLUS;
    case 191:
    case 183:
    case 184:
    case 187:
      return ACS_URCORNER;
    case 218:
    case 201:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 192:
    case 200:
    case 211:
    case 212:
      return ACS_LLCORNER;
    case 217:
    case 188:
    case 189:
    case 190:
      return ACS_LRCORNER;
    case 176:
      return ACS_BOARD;
    case 177:
    case 178:
      return ACS_CKBOARD;
    case 219:
    case 220:
    case 221:
    case 222:
    case 223:
    case 254:
      return ACS_BLOCK;
    case 248:
      return ACS_DEGREE;
    case 241:
      return ACS_PLMINUS;
    case 242:
      return ACS_GEQUAL;
    case 243:
      return ACS_LEQUAL;
    case 227:
      return ACS_PI;
    case 156:
      return ACS_STERLING;
    case 249:
    case 250:
      return ACS_BULLET;
    case 24:
      return ACS_UARROW;
    case 25:
      return ACS_DARROW;
    case 26:
      return ACS_RARROW;
    case 27:
      return ACS_LARROW;
    case 4:
      return ACS_DIAMOND;
    default:
      return 0;
  }
}

bool encodable(wchar_t c) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, c, &state) != static_cast<size_t>(-1);
}

// Decides once, after curses has started, how each character is shown.
void findGlyphs() {
  for (int c = 0; c < 256; ++c) {
    Glyph& g = term.glyphs[c];
    wchar_t u =
        c == 0 || c == 255
            ? L' '
            : static_cast<wchar_t>(cp437ToUnicode(static_cast<uint8_t>(c)));
    g = {u, A_NORMAL};
    if (encodable(u)) continue;
    if (chtype acs = lineDrawing(static_cast<uint8_t>(c))) {
      g = {static_cast<wchar_t>(acs & A_CHARTEXT), acs & A_ATTRIBUTES};
    } else if (c == 225) {
      g.character = L's';  // sharp s
    } else if (c >= 128 && c < 128 + static_cast<int>(sizeof kLookAlikes) - 1) {
      g.character = static_cast<wchar_t>(kLookAlikes[c - 128]);
    } else {
      g.character = L'?';
    }
  }
}

// ---- Curses ----------------------------------------------------------------

void endCursesAtExit() { internal::restoreTerminal(); }

// Whether the terminal described by TERM can place its cursor; one that
// cannot (dumb) gets the plain console.
bool canPlaceCursor() {
  int failure = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &failure) != OK) return false;
  char* move = tigetstr("cup");
  bool can = move != nullptr && move != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return can;
}

bool startCurses() {
  std::setlocale(LC_ALL, "");
  if (!canPlaceCursor()) return false;
  // Before curses starts, so that curses finds the signals taken and puts no
  // handlers of its own over them.
  internal::catchEndingSignals();
  if (newterm(nullptr, stdout, stdin) == nullptr) return false;
  internal::endOnBrokenPipe();
  term.cursesActive = true;
  // Esc alone is a key; wait only briefly for the rest of a sequence, unless
  // the user asks for another wait.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  term.escDelay = get_escdelay();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    // Pair 0, what curses clears with, in the terminal's own colours: the
    // cells around the page and the notice of a small terminal. The page's
    // cells all have pairs of their own.
    use_default_colors();
  }
  findGlyphs();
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

// Takes over the terminal's size from the system where curses has not yet:
// curses learns of a resize only when it reads input, and the program
// draws also while it reads none.
void followTerminalSize() {
  winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0 || (size.ws_row == LINES && size.ws_col == COLS)) {
    return;
  }
  resize_term(size.ws_row, size.ws_col);
  clearok(stdscr, TRUE);
  term.drawnValid = false;
}

// The notice of a terminal too small for the page, in the terminal's own
// colours, without a cursor.
void drawNotice() {
  erase();
  for (const internal::NoticeLine& line :
       internal::smallTerminalNotice(COLS, LINES)) {
    mvaddstr(line.row, line.column, line.text.c_str());
  }
  curs_set(0);
  refresh();
  term.noticeShown = true;
  term.drawnValid = false;
}

// Brings the terminal up to the page: the cells that changed (all after a
// resize or a move of the page), then the cursor at the console cursor in
// the console's shape. In a terminal too small for the page the notice
// stands instead.
void draw() {
  if (mode() != Mode::curses) return;
  term.cursesActive = true;  // a refresh after endwin resumes curses
  followTerminalSize();
  internal::PagePlacement place = internal::placePage(COLS, LINES);
  if (!place.shown) {
    drawNotice();
    return;
  }
  if (term.noticeShown) {
    // Keys typed while the notice stood were typed at no page.
    flushinp();
    term.pending.clear();
    term.noticeShown = false;
  }
  if (!term.drawnValid || !(place == term.placed)) {
    erase();  // the cells around the page in the terminal's own colours
    term.drawnValid = false;
    term.placed = place;
  }
  const uint8_t* page = textPage();
  for (int r = 0; r < place.rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      int i = 2 * (r * kColumns + c);
      if (term.drawnValid && page[i] == term.drawn[i] &&
          page[i + 1] == term.drawn[i + 1]) {
        continue;
      }
      const Glyph& glyph = term.glyphs[page[i]];
      wchar_t text[2] = {glyph.character, L'\0'};
      attr_t attrs;
      short pair;
      cursesLook(page[i + 1], attrs, pair);
      // Fails at the last cell, but writes it.
      if (glyph.extra != A_NORMAL) {
        mvaddch(place.top + r, place.left + c,
                static_cast<chtype>(glyph.character) | glyph.extra | attrs |
                    COLOR_PAIR(pair));
      } else {
        cchar_t cell;
        setcchar(&cell, text, attrs, pair, nullptr);
        mvadd_wch(place.top + r, place.left + c, &cell);
      }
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
  bool hidden = (start & 0x20) || start > end || row < 0 || row >= place.rows ||
                column < 0 || column >= kColumns;
  if (!hidden) move(place.top + row, place.left + column);
  curs_set(hidden ? 0 : 1);
  refresh();
}

// After a resize the whole page is drawn again.
void redrawAll() {
  clearok(stdscr, TRUE);
  term.drawnValid = false;
  draw();
}

// True when every cell of the page is a blank on black: the program has
// cleared the screen for its end.
bool pageBlank() {
  const uint8_t* page = textPage();
  for (int i = 0; i < kPageBytes; i += 2) {
    uint8_t c = page[i];
    if ((c != ' ' && c != 0 && c != 255) || (page[i + 1] & 0x70) != 0) {
      return false;
    }
  }
  return true;
}

// At the end of curses: the last page is drawn; a page cleared for the end
// leaves the terminal's own screen cleared, with the cursor where the
// console's is, also where curses used the alternate screen, which shows the
// shell's screen again once curses ends.
void endCurses() {
  draw();
  bool cleared = pageBlank();
  endwin();
  if (!cleared) return;
  char* clear = tigetstr("clear");
  if (clear != nullptr && clear != reinterpret_cast<char*>(-1)) putp(clear);
  char* place = tigetstr("cup");
  if (place != nullptr && place != reinterpret_cast<char*>(-1)) {
    putp(tiparm(place, cursorRow() - 1, cursorColumn() - 1));
  }
  std::fflush(stdout);
}

// ---- Reading keys ----------------------------------------------------------

// The next unit of curses input; false when none came within waitMs (-1:
// wait for ever) or the terminal is gone.
bool cursesUnit(Unit& unit, int waitMs) {
  wtimeout(stdscr, waitMs);
  for (;;) {
    wint_t ch;
    int kind = get_wch(&ch);
    if (kind == ERR) {
      if (waitMs < 0 && errno == EINTR) continue;
      wtimeout(stdscr, -1);
      return false;
    }
    if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
      redrawAll();
      continue;
    }
    wtimeout(stdscr, -1);
    unit = {kind == KEY_CODE_YES, static_cast<int>(ch)};
    return true;
  }
}

// One byte of standard input; -1 at its end or when none came within waitMs
// (-1: wait for ever).
int inputByte(int waitMs) {
  if (waitMs >= 0) {
    pollfd ready = {STDIN_FILENO, POLLIN, 0};
    int n;
    while ((n = poll(&ready, 1, waitMs)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return -1;
  }
  unsigned char byte;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The next character typed at a terminal in plain mode: UTF-8 where the
// bytes are UTF-8, otherwise each byte as a Latin-1 character.
bool terminalUnit(Unit& unit, int waitMs) {
  int lead = inputByte(waitMs);
  if (lead < 0) return false;
  unit = {false, lead};
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
  if (lead >= 0xF5 || more == 0) return true;
  int value = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    int next = inputByte(term.escDelay);
    if (next < 0 || (next & 0xC0) != 0x80) {
      if (next >= 0) term.pending.push_back({false, next});
      return true;
    }
    value = value << 6 | (next & 0x3F);
  }
  unit.value = value;
  return true;
}

bool nextUnit(Unit& unit, int waitMs) {
  if (!term.pending.empty()) {
    unit = term.pending.front();
    term.pending.pop_front();
    return true;
  }
  return term.mode == Mode::curses ? cursesUnit(unit, waitMs)
                                   : terminalUnit(unit, waitMs);
}

// The sequence curses bound a key code to; empty when it knows none.
std::string boundSequence(int keyCode) {
  char* bound = keybound(keyCode, 0);
  if (bound == nullptr) return std::string();
  std::string sequence = bound;
  std::free(bound);
  return sequence;
}

// The PC key of a whole sequence; kUnknownKey unless all of it is one key.
int keyOfWholeSequence(const std::string& sequence) {
  if (sequence.empty() || sequence[0] != 27) return kUnknownKey;
  internal::SequenceKey k = internal::readSequence(sequence, false);
  return k.length == sequence.size() ? k.key : kUnknownKey;
}

int keyOfCode(int keyCode) {
  for (const CursesKey& k : kCursesKeys) {
    if (k.key == keyCode) return k.pcKey;
  }
  return keyOfWholeSequence(boundSequence(keyCode));
}

// The key that an Esc begins: read as far as its sequence goes, waiting
// briefly for each further byte; what is read beyond the key is kept for
// the next one.
int escapeKey() {
  std::string bytes(1, '\x1b');
  std::vector<Unit> units{{false, 27}};
  for (;;) {
    internal::SequenceKey k = internal::readSequence(bytes, true);
    if (k.length == 0) {
      Unit unit;
      if (!nextUnit(unit, term.escDelay)) {
        k = internal::readSequence(bytes, false);
      } else if (unit.keyCode) {
        // Esc and a key curses knows is Alt and that key.
        if (bytes.size() == 1) {
          return keyOfWholeSequence("\x1b" + boundSequence(unit.value));
        }
        term.pending.push_front(unit);
        k = {bytes.size(), kUnknownKey};
      } else {
        // A character beyond ASCII stands in the sequence as one byte that
        // no sequence holds.
        bytes += unit.value < 0x80 ? static_cast<char>(unit.value) : '\x80';
        units.push_back(unit);
        continue;
      }
    }
    for (size_t i = units.size(); i-- > k.length;) {
      term.pending.push_front(units[i]);
    }
    return k.key;
  }
}

int keyOfCharacter(int ch) {
  if (ch == 27) return escapeKey();
  if (ch == '\n' || ch == '\r') return 13;
  if (ch == 127 || ch == 8) return 8;
  if (ch == 0) return kNulKey;
  int code = unicodeToCp437(static_cast<char32_t>(ch));
  return code >= 0 ? code : kUnknownKey;
}

// One key press, as a PC key; Enter when the input has ended. What is
// typed while the notice of a small terminal stands is dropped.
int keyPress() {
  Unit unit;
  do {
    if (!nextUnit(unit, -1)) return 13;
  } while (term.noticeShown);
  return unit.keyCode ? keyOfCode(unit.value) : keyOfCharacter(unit.value);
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
  int byte = inputByte(-1);
  if (byte < 0 || byte == '\n') return 13;
  return static_cast<uint8_t>(byte);
}

void restoreKeyTerminal() {
  if (!term.termiosChanged) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &term.savedTermios);
  term.termiosChanged = false;
}

// One key press at a terminal in plain mode: the terminal reads single keys
// without echo while the key is read, and gets its settings back after it.
int plainTerminalKey() {
  internal::catchEndingSignals();
  termios keys;
  if (tcgetattr(STDIN_FILENO, &term.savedTermios) == 0) {
    keys = term.savedTermios;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    term.termiosChanged = tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
  }
  int key = keyPress();
  restoreKeyTerminal();
  return key;
}

uint8_t deliver(int key) {
  if (key < kExtended) return static_cast<uint8_t>(key);
  term.scanCodeNext = true;
  term.scanCodeFromInput = false;
  term.scanCode = static_cast<uint8_t>(key - kExtended);
  return 0;
}

}  // namespace

void internal::hookAdded() { internal::catchEndingSignals(); }

void internal::ringBell() {
  if (mode() == Mode::curses) beep();
}

void internal::restoreTerminal() {
  if (term.cursesActive) endCurses();
  term.cursesActive = false;
  restoreKeyTerminal();
}

uint8_t readKey() {
  if (term.scanCodeNext) {
    term.scanCodeNext = false;
    // With input that is no terminal the scan code is the next byte, read
    // without another transcript: it belongs to the same key.
    return term.scanCodeFromInput ? plainByte() : term.scanCode;
  }
  if (mode() == Mode::curses) {
    draw();
    return deliver(keyPress());
  }
  writeTranscript();
  if (term.keyTerminal || isatty(STDIN_FILENO)) {
    if (!term.keyTerminal) {
      const char* delay = std::getenv("ESCDELAY");
      if (delay != nullptr && *delay != '\0') term.escDelay = std::atoi(delay);
      term.keyTerminal = true;
    }
    return deliver(plainTerminalKey());
  }
  uint8_t key = plainByte();
  term.scanCodeNext = key == 0;
  term.scanCodeFromInput = true;
  return key;
}

void delayMs(int ms) {
  draw();
  internal::sleepMs(ms);
}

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

void runProgram(const std::string& path, const std::vector<std::string>& args) {
  draw();
  internal::startProgram(path, args);
}

}  // namespace platform
