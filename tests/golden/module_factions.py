from header_factions import *

####################################################################################################################
#  Each faction record contains the following fields:
#  1) Faction id (string): used to refer to the faction in other files. The prefix fac_ is added to it.
#  2) Name (string): the faction name shown in the game.
#  3) Flags (int): see header_factions.py for the ff_ constants and max_player_rating.
#  4) Coherence (float): the relation between members of the faction, i.e. how well they get along with each other.
#  5) Relations (list): tuples of (faction id, relation value), each value between -1 and 1.
#  6) Ranks (list): names of the ranks inside the faction; they are left empty here.
#  7) Faction color (int): 0xRRGGBB, used for labels and banners on the map; gray when none is given.
####################################################################################################################

factions = [

("no_faction", "No_Faction", 0, 0.900000, [], [], 0xAAAAAA),
("commoners", "Commoners", 0, 0.100000, [("outlaws", -0.600000), ("merchants", 0.200000), ("player_faction", 0.100000)], [], 0xAAAAAA),
("outlaws", "Outlaws", ff_always_hide_label|max_player_rating(-30), 0.500000, [("commoners", -0.600000), ("merchants", -0.400000), ("kingdom_1", -0.050000), ("player_faction", -0.150000)], [], 0x888888),
("merchants", "Merchants", ff_always_hide_label, 0.800000, [("commoners", 0.200000), ("outlaws", -0.400000), ("kingdom_1", 0.300000)], [], 0xFFCC00),
("kingdom_1", "Kingdom_of_Ardenmoor", max_player_rating(10), 0.750000, [("outlaws", -0.050000), ("merchants", 0.300000), ("player_faction", 0.250000)], [], 0xCC2211),
("player_faction", "Player_Faction", 0, 1.000000, [("commoners", 0.100000), ("outlaws", -0.150000), ("kingdom_1", 0.250000)], [], 0x0000FF),

]