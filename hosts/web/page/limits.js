// The scripted runner's limits on a script, applied to its bytes as they arrive, before the program sees them:
// the same figures and the same messages as the runner's.
export const sizeLimit = 16 << 20;
export const lineLimit = 1 << 20;
export const commandLimit = 2000000;

// `what`: "script file", or "script" for one that came in a link.
export function tooLarge(name, what = "script file") {
  return `${name}: the ${what} is larger than ${sizeLimit >> 20} MiB, the most a script may hold`;
}

// Counts a script's bytes, lines and commands chunk by chunk; `add` gives the runner's message for the first
// limit passed, or null. A command is a line with a word on it: anything but blanks, tabs, CRs and a comment.
export class ScriptCounter {
  constructor(name, what = "script file") {
    this.name = name;
    this.what = what;
    this.size = 0;
    this.line = 1;
    this.lineLength = 0;
    this.commands = 0;
    this.blank = true;  // the line so far holds no word
    this.comment = false;  // the line's rest is a comment
  }

  add(bytes) {
    this.size += bytes.length;
    if (this.size > sizeLimit) return tooLarge(this.name, this.what);
    for (let i = 0; i < bytes.length; ++i) {
      const byte = bytes[i];
      if (byte === 10) {
        this.line += 1;
        this.lineLength = 0;
        this.blank = true;
        this.comment = false;
        continue;
      }
      if (++this.lineLength > lineLimit) {
        return `${this.name}:${this.line}: the line is longer than ${lineLimit >> 20} MiB, the most a line may hold`;
      }
      if (!this.blank || this.comment || byte === 32 || byte === 9 || byte === 13) continue;
      // A byte-order mark before the first line's words is no word.
      if (this.line === 1 && this.lineLength <= 3 && byte === [0xef, 0xbb, 0xbf][this.lineLength - 1]) continue;
      if (byte === 35) {
        this.comment = true;
        continue;
      }
      this.blank = false;
      if (++this.commands > commandLimit) {
        return `${this.name}:${this.line}: the script has more than ${commandLimit} commands, the most it may hold`;
      }
    }
    return null;
  }
}
