#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets (tests/fuzz/corpus/<target>/). Seeds are
real files of each kind plus the reproductions of faults found before; rerun after
changing a layout and commit the result."""
import json
import os
import shutil
import sqlite3
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CORPUS = os.path.join(HERE, "corpus")


def deep(key, rest, depth=5000):
    """An object key holding a deeply nested list, followed by another key."""
    return '{"%s": %s%s, %s}' % (key, "[" * depth, "]" * depth, rest)


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(folder, name), mode) as f:
        f.write(data)


def read(path):
    with open(os.path.join(ROOT, path)) as f:
        return f.read()


def prefs_db(create_sql, rows):
    """Bytes of an SQLite preference database with the given table and rows."""
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "prefs.sqlite")
    db = sqlite3.connect(path)
    db.execute(create_sql)
    for row in rows:
        db.execute("INSERT INTO prefs VALUES (%s)" % ",".join("?" * len(row)), row)
    db.commit()
    db.execute("VACUUM")
    db.close()
    with open(path, "rb") as f:
        data = f.read()
    shutil.rmtree(folder)
    return data


def main():
    shutil.rmtree(CORPUS, ignore_errors=True)

    skill = read("assets/Data/skill_data.json")
    put("skill_data", "shipped.json", skill)
    put("skill_data", "saved.json", json.dumps(json.loads(skill), separators=(",", ":")))
    put("skill_data", "deep.json", deep("gacha_lv", '"skills": []'))
    put("skill_data", "wrong_types.json",
        '{"gacha_lv":"5","gacha_count":1e300,"skills":[{"id":"1001","count":-4,"rarity":null}]}')
    put("skill_data", "huge_numbers.json",
        '{"gacha_lv":18446744073709551615,"gacha_count":-9223372036854775808,'
        '"skills":[{"id":2147483648,"count":2147483647}]}')

    chars = read("assets/Data/character_database.json")
    put("character_data", "shipped.json", chars)
    put("character_data", "saved.json", json.dumps({"list": [
        {"character": {"instanceID": 1}, "price": 0, "unlockProgress": 100, "playable": True},
        {"character": {"instanceID": 2}, "price": 500, "unlockProgress": 40.5, "playable": False},
    ]}, indent=4))
    put("character_data", "deep.json", deep("list", '"characters": []'))
    put("character_data", "wrong_types.json",
        '{"list":[1,{"unlockProgress":"50","playable":1}],'
        '"characters":[{"name":5,"ledgeGrabOffset":[1e300,0,0],"hp":1e20,"skill":-1}]}')

    put("service_settings", "full.json", json.dumps({
        "seed": 7,
        "ads": {"init_delay_seconds": 0.5, "load_delay_seconds": 0.5, "fill_rate": 0.8,
                "display_failure_rate": 0.1, "interstitial_seconds": 5, "rewarded_seconds": 15,
                "auto_close_seconds": -1, "banner_refresh_seconds": 30,
                "banner_revenue_usd": 0.0005, "network_name": "HouseAds"},
        "prebid": {"init_delay_seconds": 0.2, "fail": False, "cpm_usd": 1.5},
        "analytics": {"available": True, "check_delay_seconds": 0.2},
        "remote_config": {"fetch_delay_seconds": 0.3, "fetch": "incomplete"},
        "attribution": {"app_key": "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
        "notifications": {"grant_permission": False}}, indent=2))
    put("service_settings", "deep.json", deep("seed", '"ads": {}'))
    put("service_settings", "wrong_types.json",
        '{"seed":-1,"ads":[],"prebid":{"fail":"yes","cpm_usd":1e400},"typo":1}')

    put("notifications", "state.json", json.dumps({
        "next_id": 3, "granted": ["android.permission.POST_NOTIFICATIONS"],
        "channels": [{"id": "channel_id", "name": "Default Channel",
                      "description": "Generic notifications", "importance": 3, "group": "",
                      "vibration_pattern": [100, 200], "can_bypass_dnd": False,
                      "can_show_badge": False, "enable_lights": False,
                      "enable_vibration": False, "lock_screen_visibility": 0}],
        "scheduled": [{"id": 2, "channel": "channel_id", "title": "", "text": "Come back",
                       "small_icon": "", "fire_time": "12/24/2026 09:30:00"}]}, indent=2))
    put("notifications", "max_id.json", json.dumps({"next_id": 1, "scheduled": [
        {"id": 2147483647, "channel": "channel_id", "text": "x",
         "fire_time": "12/24/2026 09:30:00"}]}))
    put("notifications", "max_next_id.json", '{"next_id": 2147483647}')
    put("notifications", "deep.json", deep("granted", '"channels": []'))
    put("notifications", "wrong_types.json",
        '{"next_id":"3","granted":[1,"a"],"channels":[{"importance":1e300,'
        '"vibration_pattern":[1.5]}],"scheduled":[{"id":-5,"fire_time":"x"},{"id":7}]}')

    put("remote_config", "published.json", '{"interstitial_ad_timing": 2, "test_param": 0}')
    put("remote_config", "wide.json",
        '{"interstitial_ad_timing": 4294967298, "test_param": "-9223372036854775808",'
        ' "big": 18446744073709551615}')
    put("remote_config", "deep.json", deep("interstitial_ad_timing", '"test_param": 1'))
    put("remote_config", "wrong_types.json",
        '{"interstitial_ad_timing": "2x", "test_param": [1], "f": 2.5}')

    for i, text in enumerate(["999999", "abc", "", "2147483648", " 5", "5abc", "1e3", "-0",
                              "0.25", "nan", "-2147483648", "1e+20", "inf"]):
        put("pref_values", "value_%02d" % i, text)
    good = ("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
            "value TEXT NOT NULL)")
    put("pref_values", "db_healthy",
        prefs_db(good, [("totalCoins", 0, "999999"), ("first_play_date", 2,
                                                     "12/23/2026 08:00:00")]))
    put("pref_values", "db_coins_as_text", prefs_db(good, [("totalCoins", 2, "999999")]))
    put("pref_values", "db_no_type_column",
        prefs_db("CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)",
                 [("totalCoins", "999999")]))
    put("pref_values", "db_renamed_key",
        prefs_db("CREATE TABLE prefs (name TEXT PRIMARY KEY, type INTEGER, value TEXT)",
                 [("totalCoins", 0, "999999")]))

    for i, text in enumerate(["12/23/2026 08:04:33", "02/29/2024 23:59:59",
                              "01/01/0001 00:00:00", "12/31/9999 23:59:59",
                              "02/30/2026 00:00:00", "12/23/2026", "1/2/2026 3:04:05"]):
        put("dates", "date_%02d" % i, text)


if __name__ == "__main__":
    main()
