// A stand-in for the platform's animation resource libraries, which the
// main window loads by the printer's model: built as libselkaAnimation.so,
// libmorvidAnimation.so and liborbelAnimation.so beside the test programs.
// It holds no animation.
extern "C" const char* AnimationLibraryName()
{
    return ANIMATION_LIBRARY_NAME;
}
