"""Module copies with one extra record holding a huge block of nested try
operations, one copy per file whose records carry operation blocks (scripts
have their own case in run.py). The record is added after the last one and
the count line raised by one, so no other record changes its number."""
import os
import shutil

# text file: (line of the count, record text with {n} for the operation count
# and {b} for the operations)
RECORDS = {
    "triggers.txt": (1, "0.000000 0.000000 0.000000  0  {n} {b}\r\n"),
    "mission_templates.txt": (1, "mst_nested nested 0  -1\r\nNested \r\n\r\n0\r\n1\r\n"
                                 "0.000000 0.000000 0.000000  0  {n} {b}\r\n\r\n\r\n"),
    "menus.txt": (1, "menu_nested 0 Nested none {n} {b} 0\r\n \r\n"),
    "presentations.txt": (1, "prsnt_nested 0 0 1\r\n0.000000  {n} {b}\r\n\r\n\r\n"),
    "item_kinds1.txt": (1, " itm_nested Nested Nested 1  shield_round_a 0  0 0 1 0 0.000000 100 0 0 0 0 0 0 0 0 0 0"
                           " 0\r\n 0\r\n1\r\n-50.000000  {n} {b}\r\n\r\n"),
    "scene_props.txt": (1, "spr_nested 0 0 0 0 1\r\n-40.000000  {n} {b}\r\n\r\n\r\n"),
    "map_icons.txt": (1, "nested 0 player 0.150000 0 0 0 0 1\r\n1.000000  {n} {b}\r\n\r\n\r\n"),
    "tableau_materials.txt": (0, "tab_nested 0 mat 1024 1024 0 0 266 532 {n} {b}\r\n"),
    # Written as read already; info checks it with a load of its own.
    "simple_triggers.txt": (1, "0.000000  {n} {b}\r\n"),
}


def make_nested_record(module, folder, text_file, megabytes):
    """A copy of module in folder whose text_file ends with a record holding
    about megabytes of nested try_begin ... try_end."""
    shutil.copytree(module, folder)
    path = os.path.join(folder, text_file)
    count_line, record = RECORDS[text_file]
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    depth = megabytes * 1000 * 1000 // 8
    block = "4 0 " * depth + "3 0 " * depth
    lines[count_line] = str(int(lines[count_line]) + 1).encode()
    text = b"\r\n".join(lines)
    if not text.endswith(b"\r\n"):
        text += b"\r\n"
    text += record.format(n=2 * depth, b=block).encode()
    os.chmod(path, 0o644)
    with open(path, "wb") as f:
        f.write(text)
    return path
