from header_common import *
from header_operations import *
from header_triggers import *
from header_scenes import *
from module_constants import *

####################################################################################################################
#  Each scene record is a tuple of ten fields, in this order:
#  1) Scene id (a string). Other files refer to the scene as "scn_" followed by this id.
#  2) Scene flags: sf_ constants joined with |, or 0 when the scene has none.
#  3) Mesh name (string): the mesh the scene is built on; "none" for an outdoor terrain.
#  4) Body name (string): the collision body of the scene; "none" when it has none.
#  5) Min-pos (float, float): the lower x and y corner of the area the player can walk in.
#  6) Max-pos (float, float): the upper x and y corner of the same area.
#  7) Water level (float): the height of the water surface in the scene.
#  8) Terrain code (string): the code the game grows an outdoor terrain from; "0" indoors.
#  9) Passages: list of the other scenes that can be reached from this one, by id;
#     "exit" stands for leaving the scene to the world map.
# 10) Chest troops: a list of troops whose inventories act as the chests of the scene.
#  An eleventh element may follow these ten: the name of the outer terrain mesh that is drawn around the scene.
#
#  The town scenes of the module, with the name of each town and the kind of land it stands on:
#  town_1      Sargoth       plain
#  town_2      Tihr          plain
#  town_3      Veluca        plain
#  town_4      Suno          plain
#  town_5      Jelkala       plain
#  town_6      Praven        plain
#  town_7      Uxkhal        plain
#  town_8      Reyvadin      snow
#  town_9      Khudan        snow
#  town_10     Tulga         steppe
#  town_11     Curaw         snow
#  town_12     Wercheg       plain
#  town_13     Rivacheg      snow
#  town_14     Halmar        steppe
#  town_15     Yalen         plain
#  town_16     Dhirim        plain
#  town_17     Ichamur       steppe
#  town_18     Narra         steppe
#  town_19     Shariz        desert
#  town_20     Durquba       desert
#  town_21     Ahmerrad      desert
#  town_22     Bariyye       desert
####################################################################################################################

scenes = [

("town_1_center", sf_generate|sf_auto_entry_points, "none", "none", (0.000000, 0.000000), (120.000000, 120.000000), -0.500000, "0x0000000230000500000d23480000257400000f8f00004a1b",
    ["town_1_tavern", "exit"],
    [],
  "outer_terrain_plain"
),
("town_1_tavern", sf_indoors, "interior_tavern_a", "bo_interior_tavern_a", (-100.000000, -100.000000), (100.000000, 100.000000), -100.000000, "0",
    ["town_1_center"],
    ["guard"]
),
("training_ground", sf_generate|sf_randomize|sf_no_horses, "none", "none", (0.000000, 0.000000), (100.000000, 100.000000), -0.500000, "0x0000000130010e0e00030c0c00001a5e00003ee4000024b0",
    ["exit"],
    ["player", "guard"]
),
("arena", 65537, "arena_a", "bo_arena_a", (-80.000000, -80.000000), (80.000000, 80.000000), -1.000000, "0",
    [],
    []
),

]