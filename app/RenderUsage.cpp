// SPDX-License-Identifier: MIT
#include "app/RenderUsage.h"

// Returns the text of --help as one new string on each call, taken whole from a single literal,
// with nothing computed, formatted or printed on the way. The numbers in the text are typed by
// hand and follow constants kept elsewhere: the 65536 ticks without a change are QuietTicks, 16 *
// 4096, and the 20000000 is MaxTicks, both of app/RenderRun.h, while the defaults of line width
// and colours repeat those of TSmoothStyle. The compiler cannot notice when the two drift apart,
// so a change to such a constant needs the same change in the text.
std::string RenderUsage() {
    // The raw literal keeps every character between its parentheses, line breaks and leading
    // spaces included, so quotes such as "-" and a pattern such as %04d need no escapes, and a
    // comment placed among the lines would be printed with them. A closing parenthesis directly
    // followed by a double quote would end the text early; wording that needs this pair calls for
    // a delimiter in the literal. The first line starts right after the opening parenthesis, so
    // that no blank line comes first, and the last one ends with a line break. The columns are
    // aligned by hand with spaces.
    return R"(Usage: orbilux-render [options] [--] A1 B1 Phase1 Angle1 CX1 CV1 A2 B2 Phase2 Angle2 CX2 CV2
       orbilux-render [options] --values-from PICTURE|-
       orbilux-render [options] --preset NAME | --random SEED
       orbilux-render [options] --batch FILE|-

Traces the sum of the two bodies' positions as the Orbilux window does, from the twelve
start values in the window's order ('.' as the decimal separator; negative values are
values, not options; after "--" every argument is a value), and prints the ticks run, the
counted crossings of the centre row and the final state of both bodies.

Run:
  --ticks N          run N ticks, at most 100000000000 (default: until the window's 800 by
                     600 picture has not changed for 65536 ticks, at most 20000000; with
                     --values-from, the ticks of that picture)
  --values-from FILE read the twelve start values from the recipe a picture written by
                     Orbilux carries, with its ticks and its picture's options unless
                     options of the picture are given; "-" reads it from standard input
                     (default: the values on the command line)
  --preset NAME      take the start values of a picture of the gallery; --preset list
                     lists the names, each with what its picture shows
  --random SEED      take the start values Randomise draws from SEED, a whole number: the
                     same values for a seed on every machine
  --batch FILE       one picture for each line of twelve start values in FILE ("-":
                     standard input; blank lines and '#' lines passed over), on every
                     processor; --png and --svg name them with one %d, the line's number:
                     --png 'out-%04d.png'; not with --preset, --random, --frames, --film
                     or --trace (default: no batch)
  --threads N        threads for a batch, for painting the smooth line and for encoding
                     PNG, 1 to 1024 (default: one for each processor this process may use)

Pictures (default: none). Without the options below a picture is exactly the window's:
800 by 600 pixels, white on black.
  --png FILE         write the picture to FILE, in the format of its extension (.png, .jpg,
                     .bmp, ... as the installed image writers allow at the picture's size);
                     "-" writes PNG to standard output, as does a device or a pipe named
                     without an extension; never onto a terminal. A .png, .jpg, .ppm,
                     .pgm, .pbm, .xpm or .xbm file carries its recipe: the values, the
                     ticks, the options below and the program's version; a .bmp none. A
                     file is replaced only by a whole new one
  --frames DIR       also write the picture every --every ticks and at the end, as
                     DIR/frame-000001.png and on, into a folder that holds no frames yet
                     (default: no frames)
  --every N          ticks between two frames, of --frames and --film (default: 1000; with
                     --film, the film's own)

Film (default: none):
  --film FILE.webm   write a WebM (VP9) film of the trace growing, the picture's options
                     applied, ending with the frame of the picture's last change; a frame
                     that shows no change holds the one before; "-" writes it to
                     standard output. With --frames, the frames are the film's
  --fps N            frames a second, 1 to 120 (default: 30)
  --seconds S        the film's length, above 0 and up to 3600 (default: 10; not with
                     --every)
  --lossless         frames that decode to the picture's very pixels (4:4:4 RGB, larger;
                     default: 4:2:0 of BT.709, which every player shows)

Not the window's picture:
  --scale K          trace on a grid K times finer, K from 1 to 16: 3200 by 2400 pixels at
                     K = 4, lines one pixel thin (default: 1, the window's grid)
  --smooth           draw the summed positions, not the pixels, as an antialiased line
                     (default: the pixels)
  --line-width W     width of the smooth line in output pixels, above 0 and up to 256
                     (default: 1; with --smooth or --svg)
  --color C          colour of the trace: a name, #rrggbb or #aarrggbb (default: white)
  --background C     colour of the background, #00000000 for transparent (default: black)
  --svg FILE         write the smooth line as an SVG file of the picture's size; "-" writes
                     it to standard output (default: none)

Output:
  --trace            print one line per tick: tick column row crossing(0|1)
  --json             print the summary as one JSON object (default: lines of text)
  --quiet, -q        show no progress line (shown on a terminal when a run takes long)
  --version          print the program's version
  --help, -h         show this text

With --png -, --svg - or --film -, the summary goes to standard error.

Example: orbilux-render --png trace.png 300 150 0 135 1 1 100 50 0 45 16.05 1

Exit status: 0 done; 1 the run failed after it started: the motion ran away (the
picture up to then is still written) or a file could not be written; 2 a bad command
line, start values that make no run, or a picture onto or from a terminal. A batch:
0 every picture done; 2 it cannot be read, or a line makes no run (each such line named,
the others still rendered); else 1 a picture failed after its run started.
)";
}
