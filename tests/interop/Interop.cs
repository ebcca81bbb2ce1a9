// Writes and reads the sample save graphs with Mono's BinaryFormatter, the independent
// implementation our own save format is checked against.
//
//   mono YatzyGame.exe write DIR   writes every sample as DIR/<name>.bin
//   mono YatzyGame.exe read DIR    reads DIR/<name>.bin and compares every field with the sample
//
// The samples must stay identical to tests/core/save/RecordSamples.h: the byte comparison on the
// C++ side fails on the first difference.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Text.RegularExpressions;
using Tesk.Save;

static class Samples
{
    static DiceData.DiceSave Die(int id, bool purchased, bool inUse, bool ad)
    {
        var die = new DiceData.DiceSave();
        die.DiceId = id;
        die.IsPurchased = purchased;
        die.IsUsing = inUse;
        die.AdDice = ad;
        return die;
    }

    public static SettingsData Settings()
    {
        var s = new SettingsData();
        s.IsMusicOn = false;
        s.Dirty = true;
        return s;
    }

    public static PlayerData Player()
    {
        var p = new PlayerData();
        p.UserID = null;
        p.Gold = new InfNumber(45, 1.2345678901234);
        p.Experience = 9876543210123;
        p.MaxExperience = 300;
        p.Level = 100;
        p.AvatarIndex = 7;
        p.PlayerName = "J\u00f6ns \u00c5kesson \u2680\u2685 \U0001F3B2";
        p.Lucky = true;
        p.TutorialCompleted = true;
        p.LastHourlyTime = 1718000000.25;
        p.DiceAdsWatched = 3;
        p.PreferredCountry = true;
        p.CheckedCountry = true;
        p.HintsEnabled = false;
        return p;
    }

    public static PlayerData PlayerAlt()
    {
        var p = new PlayerData();
        p.UserID = "g0123456789";
        p.Gold = new InfNumber(0, -2.5);
        p.Experience = -1;
        var name = new StringBuilder();
        for (int i = 0; i < 30; i++) name.Append("Yatzy-" + i % 10 + "\u00e9 ");
        p.PlayerName = name.ToString();
        p.Dirty = true;
        return p;
    }

    public static GameData Game()
    {
        var g = new GameData();
        g.Bet = new InfNumber(4, 2.5);
        g.RoomId = 2;
        g.Score = 250;
        g.StartingPlayer = 1;
        g.OpponentAvatarIndex = 4;
        g.OpponentMale = true;
        g.Reward = 1.5f;
        g.OpponentName = "\u00c5sa";
        g.Diff = Difficulty.Hard;
        g.GameYatzyType = YatzyType.Yatzy;
        g.PlayModeType = PlayMode.Multi;
        g.Dirty = true;
        return g;
    }

    public static MinigameData Minigame()
    {
        var m = new MinigameData();
        m.Spin = -1;
        m.LastSpinTime = 1718000000.5;
        m.LastSevenUpTime = 1.7e9;
        m.ScratchWatched = true;
        m.SpinWatched = true;
        return m;
    }

    // Nine entries added one by one: capacity 16, version 9, seven null slots.
    public static DiceData Dice()
    {
        var d = new DiceData();
        for (int id = 0; id < 9; id++) d.DiceSaveData.Add(Die(id, id < 3, id == 2, id % 4 == 1));
        d.DiceInUse = 2;
        return d;
    }

    // A null entry between two dice and a single null slot at the end.
    public static DiceData DiceHoles()
    {
        var d = new DiceData();
        d.DiceSaveData.Add(Die(0, true, true, false));
        d.DiceSaveData.Add(null);
        d.DiceSaveData.Add(Die(5, false, false, true));
        d.Dirty = true;
        return d;
    }

    // More null slots than one short null run can hold.
    public static DiceData DiceLarge()
    {
        var d = new DiceData();
        d.DiceSaveData = new List<DiceData.DiceSave>(300);
        d.DiceSaveData.Add(Die(3, true, false, false));
        d.DiceSaveData.Add(Die(4, true, true, false));
        d.DiceInUse = 4;
        return d;
    }

    // Both blocks share one MaxGold value, as the statistics' own update leaves them.
    public static StatsData Stats()
    {
        var s = new StatsData();
        var maxGold = new InfNumber(6, 9.99);
        s.SoloGameStats.GamesPlayed = 12;
        s.SoloGameStats.GameWin = 7;
        s.SoloGameStats.MaxScore = 312;
        s.SoloGameStats.GoldEarned = new InfNumber(3, 1.25);
        s.SoloGameStats.MaxGold = maxGold;
        s.MultiplayerGameStats.GamesPlayed = 1000000000000;
        s.MultiplayerGameStats.GameWin = -3;
        s.MultiplayerGameStats.MaxGold = maxGold;
        s.Dirty = true;
        return s;
    }

    public static StatsData StatsNulls()
    {
        var s = new StatsData();
        s.SoloGameStats.GoldEarned = null;
        s.MultiplayerGameStats = null;
        return s;
    }

    public static CloudData Cloud()
    {
        var c = new CloudData();
        c.PlayerData = Player();
        c.MinigameData = Minigame();
        c.DiceData = Dice();
        c.StatsData = Stats();
        return c;
    }

    public static SortedDictionary<string, object> All()
    {
        var all = new SortedDictionary<string, object>(StringComparer.Ordinal);
        all["settings"] = Settings();
        all["settings_default"] = new SettingsData();
        all["player"] = Player();
        all["player_alt"] = PlayerAlt();
        all["player_default"] = new PlayerData();
        all["game"] = Game();
        all["game_default"] = new GameData();
        all["minigame"] = Minigame();
        all["dice"] = Dice();
        all["dice_empty"] = new DiceData();
        all["dice_holes"] = DiceHoles();
        all["dice_large"] = DiceLarge();
        all["stats"] = Stats();
        all["stats_nulls"] = StatsNulls();
        all["cloud"] = Cloud();
        return all;
    }
}

// Maps every library name onto this assembly, including the names inside generic type names,
// so that files written under another build's name load here.
sealed class AnyLibraryBinder : SerializationBinder
{
    static readonly Regex GenericArgument = new Regex(@"\[([^\[\],]+), ([^\[\]]+)\]");

    public override Type BindToType(string assemblyName, string typeName)
    {
        Assembly own = typeof(Samples).Assembly;
        if (!assemblyName.StartsWith("mscorlib", StringComparison.Ordinal))
            return own.GetType(typeName, true);
        string mapped = GenericArgument.Replace(typeName, m =>
            m.Groups[2].Value.StartsWith("mscorlib", StringComparison.Ordinal)
                ? m.Value
                : "[" + m.Groups[1].Value + ", " + own.FullName + "]");
        return Type.GetType(mapped + ", " + assemblyName, true);
    }
}

static class Program
{
    // Compares two graphs through every instance field, private ones and the list's own
    // fields included, so that the list's capacity and version count as well.
    static void Compare(object expected, object actual, string path, List<string> faults)
    {
        if (expected == null || actual == null)
        {
            if (expected != actual) faults.Add(path + ": expected " + Show(expected) + ", got " + Show(actual));
            return;
        }
        Type type = expected.GetType();
        if (type != actual.GetType())
        {
            faults.Add(path + ": expected type " + type + ", got " + actual.GetType());
            return;
        }
        if (type == typeof(double))
        {
            if (BitConverter.DoubleToInt64Bits((double)expected) != BitConverter.DoubleToInt64Bits((double)actual))
                faults.Add(path + ": expected " + Show(expected) + ", got " + Show(actual));
            return;
        }
        if (type.IsPrimitive || type.IsEnum || type == typeof(string))
        {
            if (!expected.Equals(actual)) faults.Add(path + ": expected " + Show(expected) + ", got " + Show(actual));
            return;
        }
        if (type.IsArray)
        {
            var e = (Array)expected;
            var a = (Array)actual;
            if (e.Length != a.Length)
            {
                faults.Add(path + ": expected length " + e.Length + ", got " + a.Length);
                return;
            }
            for (int i = 0; i < e.Length; i++) Compare(e.GetValue(i), a.GetValue(i), path + "[" + i + "]", faults);
            return;
        }
        for (Type t = type; t != null && t != typeof(object); t = t.BaseType)
        {
            foreach (FieldInfo f in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
            {
                if (f.IsNotSerialized) continue;
                Compare(f.GetValue(expected), f.GetValue(actual), path + "." + f.Name, faults);
            }
        }
    }

    static string Show(object value)
    {
        if (value == null) return "null";
        if (value is double) return ((double)value).ToString("R");
        return "'" + value + "'";
    }

    static int Write(string dir)
    {
        Directory.CreateDirectory(dir);
        foreach (var sample in Samples.All())
        {
            using (var file = File.Create(Path.Combine(dir, sample.Key + ".bin")))
                new BinaryFormatter().Serialize(file, sample.Value);
        }
        return 0;
    }

    static int Read(string dir)
    {
        int failed = 0;
        foreach (var sample in Samples.All())
        {
            var faults = new List<string>();
            try
            {
                var formatter = new BinaryFormatter();
                formatter.Binder = new AnyLibraryBinder();
                object read;
                using (var file = File.OpenRead(Path.Combine(dir, sample.Key + ".bin")))
                {
                    read = formatter.Deserialize(file);
                    if (file.Position != file.Length) faults.Add("trailing bytes after the message end");
                }
                Compare(sample.Value, read, sample.Key, faults);
            }
            catch (Exception ex)
            {
                faults.Add(ex.GetType().Name + ": " + ex.Message);
            }
            foreach (string fault in faults) Console.WriteLine("FAIL " + sample.Key + ": " + fault);
            if (faults.Count == 0) Console.WriteLine("ok   " + sample.Key);
            else failed++;
        }
        return failed == 0 ? 0 : 1;
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "write") return Write(args[1]);
        if (args.Length == 2 && args[0] == "read") return Read(args[1]);
        Console.Error.WriteLine("usage: YatzyGame.exe write|read DIR");
        return 2;
    }
}
