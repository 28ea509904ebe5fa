#pragma once

#include <filesystem>
#include <memory>

#include "dialogs/tform2.h"
#include "dialogs/tform3.h"
#include "dialogs/tform4.h"
#include "dialogs/tform5.h"
#include "shell/tform1.h"

// The program's five windows, living as long as the program: main window, About, "Warning !",
// "Windows Char Set", "Language Selector".  The main window is made at once; each dialog when
// it is first shown, so none of them costs the start anything.
class VarnelWindows {
  public:
    explicit VarnelWindows(const std::filesystem::path& programFolder,
                           varnel::UserPrompt* prompt = nullptr)
        : form1(programFolder, prompt) {
        form1.setDialogs({[this] { return &form2(); }, [this] { return &form3(); },
                          [this] { return &form4(); }, [this] { return &form5(); }});
    }

    TForm1 form1;

    TForm2& form2() { return made(form2_); }
    TForm3& form3() { return made(form3_); }
    TForm4& form4() { return made(form4_); }
    TForm5& form5() { return made(form5_); }

  private:
    template <typename Form>
    Form& made(std::unique_ptr<Form>& form) {
        if (!form) {
            form = std::make_unique<Form>(&form1);
        }
        return *form;
    }

    // Destroyed before the main window, their parent.
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
};
