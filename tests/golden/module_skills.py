from header_common import *
from header_skills import *

####################################################################################################################
#  Each skill contains the following fields:
#  1) Skill id (string): used to refer to the skill in other files. The prefix skl_ is added to it.
#  2) Name (string): the skill name as shown in the game.
#  3) Flags (int): see header_skills.py for the sf_ constants.
#  4) Maximum level (int): the highest level which the skill can reach in the game.
#  5) Description (string): shown in the character window.
####################################################################################################################

skills = [

("trade", "Trade", sf_base_att_cha|sf_effects_party, 10, "Every level reduces your trade penalty by 5%%. (Party skill)"),
("leadership", "Leadership", sf_base_att_cha, 10, "Every point raises the number of troops you can lead by 5. (Leader skill)"),
("reserved_1", "Reserved Skill 1", sf_base_att_cha|sf_inactive, 10, "This is a reserved skill."),
("riding", "Riding", sf_base_att_agi, 10, "Lets you ride \"better\" horses."),
("engineer", "Engineer", sf_base_att_int, 10, "Builds siege engines faster. (Party skill)"),
("ironflesh", "Ironflesh", sf_base_att_str, 10, "Every level adds 2 hit points."),

]