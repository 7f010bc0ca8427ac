// The x87 set-up the program runs at start-up and before every handler.
#include <gtest/gtest.h>

#include <float.h>

#include "FloatingPoint.h"
#include "iRotate.h"

using namespace iRotate;

namespace {

class FloatingPoint : public testing::Test {
protected:
    ~FloatingPoint() override { rotate3d::SetUpFloatingPoint(); }
};

// 0.5 + 2^-60 needs 61 bits: with 53 it is the tie 0.5, rounded to even.
int32_t RoundedSum() { return Point3DToPoint(AddPoint3D(Point3D(0.5L, 0), Point3D(0x1p-60L, 0))).X; }

TEST_F(FloatingPoint, SetUpRestoresTheFullMantissaAfterWindowsCutItTo53Bits) {
    _controlfp(_PC_53, _MCW_PC);
    ASSERT_EQ(RoundedSum(), 0) << "the unit did not compute with 53 bits; this test shows nothing";
    rotate3d::SetUpFloatingPoint();
    EXPECT_EQ(RoundedSum(), 1);
    EXPECT_EQ(_controlfp(0, 0) & (_MCW_PC | _MCW_RC | _MCW_EM), static_cast<unsigned>(_PC_64 | _RC_NEAR | _MCW_EM));
}

// A quarter turn leaves the rectangle edge-on, where its bounds hang on the
// last bits of the sine and cosine; these are the ones an x86-64 build gives.
TEST_F(FloatingPoint, EdgeOnBoundsAreTheExtendedPrecisionOnesAfterSetUp) {
    _controlfp(_PC_53 | _RC_CHOP, _MCW_PC | _MCW_RC);
    rotate3d::SetUpFloatingPoint();
    EXPECT_EQ(RotatedRectBoundsDeg({117, 269, 66, 213}, -270, -66, 0, -500), (TRect{56, 241, 129, 241}));
    EXPECT_EQ(RotatedRectBoundsDeg({279, 159, 81, 103}, -109, 90, -349, -253), (TRect{140, 108, 220, 154}));
}

}  // namespace
