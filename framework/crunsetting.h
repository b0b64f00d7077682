#pragma once

// A setting of the whole run that start-up decides once and the layers read where they need it: T's default
// (what a program without the machine's settings does) until SetCurrent. T derives from CRunSetting<T>.
template<typename T> class CRunSetting
{
public:
    static const T& Current() { return Value(); }
    static void SetCurrent(const T& value) { Value() = value; }

private:
    static T& Value()
    {
        static T value;
        return value;
    }
};
