// The save records as the game's classes declare them: field names, order and types are what the
// save files carry, so this file is the reference our own writer is checked against.
using System;
using System.Collections.Generic;

[Serializable]
public class InfNumber
{
    private double _exponent;
    private double _precision;

    public InfNumber(double exponent, double precision)
    {
        _exponent = exponent;
        _precision = precision;
    }

    public double Exponent { get { return _exponent; } }
    public double Precision { get { return _precision; } }
}

public enum Difficulty { Easy = 0, Normal = 1, Hard = 2 }
public enum YatzyType { Yatzy = 0, Yahtzee = 1 }
public enum PlayMode { Solo = 0, Multi = 1, Rooms = 2 }

namespace Tesk.Save
{
    [Serializable]
    public class SettingsData
    {
        public bool IsNotificationsOn = true;
        public bool IsMusicOn = true;
        public bool IsSoundsOn = true;
        public bool Dirty;
    }

    [Serializable]
    public class PlayerData
    {
        public static event Action GoldChanged;
        public static event Action ExpChanged;
        public static event Action AvatarChanged;

        public string UserID;
        public InfNumber Gold = new InfNumber(3, 5);
        public long Experience;
        public long MaxExperience = 20;
        public int Level = 1;
        public int AvatarIndex;
        public string PlayerName = "Name";
        public bool Lucky;
        public bool TutorialCompleted;
        public bool SignedIn;
        public double LastHourlyTime;
        public int DiceAdsWatched;
        public bool Dirty;
        public bool PreferredCountry;
        public bool CheckedCountry;
        public bool HintsEnabled = true;

        // Keeps the compiler quiet about the unused events; they are never serialized.
        public static void InvokeAll()
        {
            if (ExpChanged != null) ExpChanged();
            if (GoldChanged != null) GoldChanged();
            if (AvatarChanged != null) AvatarChanged();
        }
    }

    [Serializable]
    public class GameData
    {
        public InfNumber Bet = new InfNumber(1, 1);
        public int RoomId;
        public int Score;
        public int StartingPlayer;
        public int OpponentAvatarIndex;
        public bool OpponentMale;
        public float Reward;
        public string OpponentName;
        public Difficulty Diff = Difficulty.Easy;
        public YatzyType GameYatzyType = YatzyType.Yahtzee;
        public PlayMode PlayModeType = PlayMode.Solo;
        public bool Dirty;
    }

    [Serializable]
    public class MinigameData
    {
        public int Spin = 1;
        public int Scratch = 2;
        public int SevenUp = 5;
        public double LastSpinTime;
        public double LastScratchTime;
        public double LastSevenUpTime;
        public bool ScratchWatched;
        public bool SevenUpWatched;
        public bool SpinWatched;
        public bool Dirty;
    }

    [Serializable]
    public class DiceData
    {
        [Serializable]
        public class DiceSave
        {
            public int DiceId;
            public bool IsPurchased;
            public bool IsUsing;
            public bool AdDice;
        }

        public List<DiceSave> DiceSaveData = new List<DiceSave>();
        public int DiceInUse;
        public bool Dirty;
    }

    [Serializable]
    public class StatsData
    {
        [Serializable]
        public class StatsHelper
        {
            public long GamesPlayed;
            public long GameWin;
            public long MaxScore;
            public InfNumber GoldEarned = new InfNumber(0, 0);
            public InfNumber MaxGold = new InfNumber(0, 0);
        }

        public StatsHelper SoloGameStats = new StatsHelper();
        public StatsHelper MultiplayerGameStats = new StatsHelper();
        public bool Dirty;
    }

    [Serializable]
    public class CloudData
    {
        public PlayerData PlayerData;
        public MinigameData MinigameData;
        public DiceData DiceData;
        public StatsData StatsData;
    }
}
