// The main dialog on a table of a million entries: opening it (loading the file and painting
// the first rows), repainting the visible rows, typing a comp that selects a row far down, and
// undoing a RemoveAll of every entry, and a Find step that visits every entry. Runs on Qt's
// offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_registry.h"
#include "bench/phrase_data.h"
#include "platform/application.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/virtual_list_view.h"
#include "res/resource_ids.h"
#include "res/tarnel_resources.h"
#include "ui/main_dlg.h"

namespace {

constexpr int32_t kEntries = 1'000'000;

// The resources of the program, with the phrase file in a directory of its own.
class BenchApplication : public platform::Application {
 public:
  BenchApplication() : platform::Application(TarnelResources()) { WriteFile(); }

  std::string ExecutableDirectory() const override { return m_directory.path().toStdString(); }

 private:
  void WriteFile() const {
    std::ofstream file(ExecutableDirectory() + "/userdef.txt", std::ios::binary);
    for (const PhraseEntry& entry : PhraseDataOfSize(kEntries).sorted) {
      file.write(entry.comp, entry.compLen) << " = ";
      file.write(entry.phrase, entry.phraseLen) << "\r\n";
    }
  }

  QTemporaryDir m_directory;
};

platform::VirtualListView* ListOf(CMainDlg& dialog) {
  return dialog.Window()->List(kIdPhraseList);
}

// Paints every visible row into `image`, as a repaint of the window does, but at once.
void PaintRows(CMainDlg& dialog, QImage& image) {
  ListOf(dialog)->viewport()->render(&image);
}

QImage ImageFor(CMainDlg& dialog) {
  return QImage(ListOf(dialog)->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
}

void OpenDialog(benchmark::State& state, int32_t) {
  for (auto _ : state) {
    auto dialog = std::make_unique<CMainDlg>();
    QImage image;
    TimeManually(state, [&] {
      dialog->Create();
      image = ImageFor(*dialog);
      PaintRows(*dialog, image);
    });
    benchmark::DoNotOptimize(ListOf(*dialog)->ItemCount());
  }
}

void RepaintVisibleRows(benchmark::State& state, int32_t) {
  CMainDlg dialog;
  dialog.Create();
  platform::VirtualListView* list = ListOf(dialog);
  list->EnsureVisible(kEntries / 2, false);
  QImage image = ImageFor(dialog);
  for (auto _ : state) PaintRows(dialog, image);
  state.counters["rows"] = list->viewport()->height() / list->RowHeight() + 1;
}

// The comp of an entry far down that the comp box accepts as typed: letters, "." and "-",
// not starting with ".".
std::string FarComp() {
  const std::vector<PhraseEntry>& sorted = PhraseDataOfSize(kEntries).sorted;
  for (size_t index = sorted.size() * 9 / 10; index < sorted.size(); ++index) {
    if (sorted[index].comp[0] != '.') return std::string(sorted[index].comp, sorted[index].compLen);
  }
  return {};
}

void TypeFarComp(benchmark::State& state, int32_t) {
  CMainDlg dialog;
  dialog.Create();
  auto* comp = static_cast<QLineEdit*>(dialog.Window()->Control(kIdCompEdit));
  const QString typed = QString::fromStdString(FarComp());
  QImage image = ImageFor(dialog);
  for (auto _ : state) {
    TimeManually(state, [&] {
      QTest::keyClicks(comp, typed);
      PaintRows(dialog, image);
    });
    if (ListOf(dialog)->SelectedItem() < 0) {
      state.SkipWithError("typing the comp selected no row");
      break;
    }
    comp->clear();
  }
  state.counters["keys"] = typed.size();
}

// Ctrl+Z after RemoveAll, up to the repainted list: the entries come back from the undo
// history without a copy, so this must stay well below a frame (16 ms) at any table size.
void UndoRemoveAll(benchmark::State& state, int32_t) {
  CMainDlg dialog;
  dialog.Create();
  platform::VirtualListView* list = ListOf(dialog);
  QTest::mouseClick(dialog.Window()->Control(kIdRemoveAll), Qt::LeftButton);
  list->setFocus();
  QImage image = ImageFor(dialog);
  for (auto _ : state) {
    TimeManually(state, [&] {
      QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
      PaintRows(dialog, image);
    });
    if (list->ItemCount() != kEntries) {
      state.SkipWithError("the undo brought back no entries");
      break;
    }
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // RemoveAll again
  }
}

// The first comp of 20 characters that the comp box accepts as typed: a text that no other
// comp or phrase holds, since the phrases are shorter and the comps random.
std::string LongComp() {
  for (const PhraseEntry& entry : PhraseDataOfSize(kEntries).sorted) {
    if (entry.compLen == 20 && entry.comp[0] != '.') return std::string(entry.comp, 20);
  }
  return {};
}

// A Find step at its worst, up to the repainted list: the text is in the selected entry alone,
// so Next visits every other entry before it comes round to that one again.
void FindStepRoundTheList(benchmark::State& state, int32_t) {
  CMainDlg dialog;
  dialog.Create();
  platform::VirtualListView* list = ListOf(dialog);
  const QString text = QString::fromStdString(LongComp());
  QTest::keyClicks(dialog.Window()->Control(kIdCompEdit), text);
  const int32_t row = list->SelectedItem();
  QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
  auto* find = dialog.Window()->findChild<platform::DialogWindow*>();
  if (row < 0 || find == nullptr) {
    state.SkipWithError("no entry selected, or no Find window");
    return;
  }
  QTest::keyClicks(find->Control(kIdFindText), text);
  QImage image = ImageFor(dialog);
  for (auto _ : state) {
    TimeManually(state, [&] {
      QTest::mouseClick(find->Control(kIdFindNext), Qt::LeftButton);
      PaintRows(dialog, image);
    });
    if (list->SelectedItem() != row) {
      state.SkipWithError("the text was found in another entry");
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qtApplication(argc, argv);
  BenchApplication application;
  RegisterBench("open_dialog", "editor", kEntries, OpenDialog)->UseManualTime();
  RegisterBench("repaint_visible_rows", "editor", kEntries, RepaintVisibleRows);
  RegisterBench("type_far_comp", "editor", kEntries, TypeFarComp)->UseManualTime();
  RegisterBench("undo_remove_all", "editor", kEntries, UndoRemoveAll)->UseManualTime();
  RegisterBench("find_step_round_the_list", "editor", kEntries, FindStepRoundTheList)
      ->UseManualTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
