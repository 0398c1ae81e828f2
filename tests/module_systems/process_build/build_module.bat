@echo off
python process_init.py
python process_global_variables.py
python process_troops.py
python process_mission_tmps.py
python process_scripts.py
