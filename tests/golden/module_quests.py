from header_quests import *

####################################################################################################################
#  Each quest record contains the following fields:
#  1) Quest id (string): used to refer to the quest in other files. The prefix qst_ is added to it.
#  2) Quest name (string): shown in the quest screen.
#  3) Quest flags (int): see header_quests.py for the qf_ constants.
#  4) Quest description (string): shown in the quest screen.
#
#  The operation setup_quest_text can set up the name and the description of a quest during play, using string registers.
####################################################################################################################

quests = [

("deliver_message", "Deliver Message to {s13}", qf_random_quest, "{s9} asked you to take a message to {s13}."),
("clear_bandit_camp", "Clear the Bandit Camp", qf_show_progression, "Drive the bandits out of their camp near Ardenmoor."),
("escort_caravan", "Escort the \"Golden\" Caravan", qf_show_progression|qf_random_quest, "{!}Keep the caravan safe until it reaches {s1}."),
("tutorial", "Tutorial", 0, "Learn the basics."),

]