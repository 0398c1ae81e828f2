from header_music import *
####################################################################################################################
#  Each track record contains the following fields:
#  1) Track id (string): referenced with the "track_" prefix.
#  2) Track file (string): the music file name, with its extension.
#  3) Track flags (int): mtf_ flags for the cultures and situations of the track.
#  4) Continue-track flags (int): situations in which a track already playing carries on.
####################################################################################################################

# WARNING: You MUST add mtf_module_track flag to the flags of the tracks located under module directory

tracks = [

("cant_find_this", "cant_find_this.ogg", 0, 0),
("title_theme", "title_theme.ogg", mtf_start_immediately|mtf_sit_main_title, 0),
("town_day", "town_day.ogg", mtf_looping|mtf_sit_town|mtf_sit_day, mtf_sit_town_infiltrate),
("fight_culture", "fight_culture.ogg", mtf_culture_1|mtf_culture_2|mtf_sit_fight|mtf_sit_ambushed, mtf_sit_multiplayer_fight),
("all_cultures_tavern", "all_cultures_tavern.mp3", mtf_culture_1|mtf_culture_2|mtf_culture_3|mtf_culture_4|mtf_culture_5|mtf_culture_6|mtf_sit_tavern|mtf_module_track, 0),
("night_travel", "night_travel.ogg", mtf_looping|mtf_sit_night, mtf_sit_travel),
("odd_bits", "odd_bits.ogg", 33554432, 0),

]