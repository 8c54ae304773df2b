"""Writes help2man's extra sections: the template with the exit codes taken from the scenario
docs, so the man page and the docs cannot differ.

  man-sections.py TEMPLATE DOC OUT"""
import re
import sys


def exit_codes(doc):
    text = " ".join(doc.split())
    m = re.search(r"Exit codes: (.*?\.)(?: [A-Z]|$)", text)
    if not m:
        sys.exit(f"man-sections: no 'Exit codes:' paragraph in {sys.argv[2]}")
    items = re.findall(r"(\d) (.*?)(?=; \d |\.$)", m.group(1))
    return "\n".join(f".TP\n.B {code}\n{describe}".replace("`", "") for code, describe in items)


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        sys.exit(2)
    template, doc, out = sys.argv[1:]
    with open(template) as f, open(doc) as d:
        text = f.read().replace("@EXIT_STATUS@", exit_codes(d.read()))
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
