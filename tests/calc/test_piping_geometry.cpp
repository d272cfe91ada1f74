#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/PipingGeometry.h"

namespace kesu {
namespace {

using Names = std::vector<std::string>;

TEST(CalcFp, IsOneWithoutReducers) {
  for (double c : {0.5, 20.0, 9600.0}) EXPECT_EQ(CalcFp(2, 2, 2, c), 1.0) << c;
}

TEST(CalcFp, ReducersAroundASmallerValve) {
  // K1 = 0.5 (1 - 4/9)² ≈ 0.15432, K2 ≈ 0.30864, KB1 - KB2 = 0, ΣK ≈ 0.46296,
  // Fp = (0.46296 / 890 x (50/4)² + 1)^-0.5 = 0.961682…
  EXPECT_NEAR(CalcFp(2, 3, 3, 50), 0.961682, 1e-6);
  // The water example: Cv 14.142 in 3 in. pipes.
  EXPECT_NEAR(CalcFp(2, 3, 3, 14.142135623730951), 0.9968, 1e-4);
}

TEST(PipeFlowAreas, MissingSchedulesAreZero) {
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(kPipeFlowAreas[static_cast<std::size_t>(i)].areaSqFt[2], 0)
        << i;  // Sched 120 below 4 in.
  for (int i : {0, 1}) {
    EXPECT_EQ(kPipeFlowAreas[static_cast<std::size_t>(i)].areaSqFt[3], 0);  // Sched 160
    EXPECT_EQ(kPipeFlowAreas[static_cast<std::size_t>(i)].areaSqFt[6], 0);  // XXS
  }
  for (int i : {0, 1, 5, 10, 11, 12, 13, 14, 15}) {
    EXPECT_EQ(kPipeFlowAreas[static_cast<std::size_t>(i)].areaSqFt[4], 0) << i;  // Sanitary tubing
  }
}

TEST(AvailableSchedules, OffersSchedulesPresentAtBothSizes) {
  const ScheduleList twoByThree = AvailableSchedules(2, 3);
  EXPECT_EQ(twoByThree.names,
            (Names{"Sched 40", "Sched 80", "Sched 160", "Sanitary tubing", "XS", "XXS"}));
  EXPECT_EQ(twoByThree.upstreamIndex, 7);
  EXPECT_EQ(twoByThree.downstreamIndex, 9);

  EXPECT_EQ(AvailableSchedules(0.25, 12).names, (Names{"Sched 40", "Sched 80", "XS"}));
  EXPECT_EQ(AvailableSchedules(8, 8).names,
            (Names{"Sched 40", "Sched 80", "Sched 120", "Sched 160", "XS", "XXS"}));
  EXPECT_EQ(AvailableSchedules(0.38, 0.38).upstreamIndex, 1);
}

TEST(AvailableSchedules, SizesNoTableHoldsOfferNone) {
  // Numbers a file can hold that no pipe has, down to those no integer holds.
  for (const double size : {4e20, -4e20, 1e308, std::nan(""), -1.0, 7.0}) {
    const ScheduleList list = AvailableSchedules(2, size);
    EXPECT_EQ(list.names, (Names{"No available schedules"})) << size;
    EXPECT_EQ(list.downstreamIndex, -1) << size;
  }
}

TEST(AvailableSchedules, SizeNotInTheTable) {
  for (const auto& [up, down] : {std::pair{0.375, 2.0}, std::pair{2.0, 7.0}, std::pair{0.0, 0.0}}) {
    const ScheduleList list = AvailableSchedules(up, down);
    EXPECT_EQ(list.names, (Names{"No available schedules"})) << up << " " << down;
  }
  EXPECT_EQ(AvailableSchedules(0.375, 2).upstreamIndex, -1);
  EXPECT_EQ(AvailableSchedules(0.375, 2).downstreamIndex, 7);
}

TEST(PipeVelocity, FlowOverAreaInFeetPerSecond) {
  EXPECT_NEAR(PipeVelocity(7, "Sched 40", 100, 1), 100 / 0.0233 * 8.0208542 / 3600, 1e-12);
  EXPECT_NEAR(PipeVelocity(7, "Sched 40", 100, 1), 9.562, 1e-3);
  EXPECT_NEAR(PipeVelocity(15, "XXS", 100, 2), 100 / 0.6303 / 2 * 8.0208542 / 3600, 1e-12);
  EXPECT_EQ(PipeVelocity(7, "sched 40", 100, 1), -1);  // names compare case-sensitively
  EXPECT_EQ(PipeVelocity(7, "No available schedules", 100, 1), -1);
}

}  // namespace
}  // namespace kesu

namespace kesu {
namespace {

TEST(PipeWallOf, InsideDiameterFromTheAreaAndTheWallFromTheOutsideDiameter) {
  // 2 in Sched 40: 0.0233 ft² → Di 2.067 in; OD 2.375 in → wall 0.154 in.
  const auto sched40 = PipeWallOf(PipeSizeIndex(2), "Sched 40");
  ASSERT_TRUE(sched40.has_value());
  EXPECT_NEAR(sched40->insideDiameter, 2.067, 0.001);
  EXPECT_NEAR(sched40->wallThickness, 0.154, 0.001);
  // Sanitary tubing is sized by its outside diameter: 2 in tube, 0.01917 ft²
  // → Di 1.875 in, wall 0.0626 in.
  const auto tube = PipeWallOf(PipeSizeIndex(2), "Sanitary tubing");
  ASSERT_TRUE(tube.has_value());
  EXPECT_NEAR(tube->wallThickness, (2.0 - tube->insideDiameter) / 2, 1e-12);
  EXPECT_NEAR(tube->insideDiameter, 1.875, 0.001);
  // No wall: a schedule the size lacks, an area wider than the pipe (the
  // table's ½ in XXS), a name that is no schedule, a size not in the table.
  EXPECT_FALSE(PipeWallOf(PipeSizeIndex(2), "Sched 120").has_value());
  EXPECT_FALSE(PipeWallOf(PipeSizeIndex(0.5), "XXS").has_value());
  EXPECT_FALSE(PipeWallOf(PipeSizeIndex(2), "Sched 10").has_value());
  EXPECT_FALSE(PipeWallOf(PipeSizeIndex(7), "Sched 40").has_value());
}

}  // namespace
}  // namespace kesu
