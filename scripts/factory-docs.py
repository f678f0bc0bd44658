#!/usr/bin/env python3
"""Writes the factory presets' documentation from presets/factory.tsv: a response
thumbnail per preset (rendered by fb12 response from the preset itself) in
docs/factory/, the page docs/factory-presets.md, and the table in the README
between its factory-presets markers. Run after a build: make factory-docs."""
import os, re, subprocess, sys, tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
fb12 = os.path.join(root, "build", "bin", "fb12")
rows = []
for line in open(os.path.join(root, "presets", "factory.tsv"), encoding="utf-8"):
    line = line.rstrip("\n")
    if not line.strip() or line.startswith("#"):
        continue
    folder, name, description, _ = line.split("\t")
    rows.append((folder, name, description))

slug = lambda folder, name: re.sub(r"[^a-z0-9]+", "-", (folder + " " + name).lower()).strip("-")
thumbs = os.path.join(root, "docs", "factory")
os.makedirs(thumbs, exist_ok=True)
with tempfile.TemporaryDirectory() as work:
    subprocess.run([fb12, "factory-presets", os.path.join(work, "p")], check=True, stdout=subprocess.DEVNULL)
    for folder, name, _ in rows:
        preset = os.path.join(work, "p", folder, name + ".FB12preset")
        big = os.path.join(work, "r.png")
        subprocess.run([fb12, "response", big, "--preset", preset, "--title", folder + " / " + name],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", big, "-resize", "480x240", "-strip",
                        os.path.join(thumbs, slug(folder, name) + ".png")], check=True)

page = ["# Factory presets", "",
        "The plug-in puts these presets into the preset library on first use (none of the",
        "user's files is overwritten, and a factory preset the user deleted does not come",
        "back). They are written from the table in `presets/factory.tsv`. Each picture is the",
        "preset's response as `fb12 response` draws it: left output orange, right teal.", ""]
for folder in dict.fromkeys(f for f, _, _ in rows):
    page += ["## " + folder, ""]
    for f, name, description in rows:
        if f == folder:
            page += ["### " + name, "", description + ".", "",
                     "![%s response](factory/%s.png)" % (name, slug(f, name)), ""]
open(os.path.join(root, "docs", "factory-presets.md"), "w", encoding="utf-8").write("\n".join(page))

table = ["| Folder | Preset | What it is for |", "|---|---|---|"]
table += ["| %s | %s | %s |" % row for row in rows]
readme_path = os.path.join(root, "README.md")
readme = open(readme_path, encoding="utf-8").read()
begin, end = "<!-- factory-presets -->", "<!-- /factory-presets -->"
block = begin + "\n" + "\n".join(table) + "\n" + end
if begin in readme:
    readme = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda m: block, readme, flags=re.S)
else:
    sys.exit("README.md has no factory-presets markers")
open(readme_path, "w", encoding="utf-8").write(readme)
print("factory docs: %d presets" % len(rows))
