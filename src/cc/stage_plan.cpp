// stage_plan.cpp - the commands that carry out a veltrix-cc run, worked out before any runs.

#include "cc/stage_plan.h"

#include <set>

namespace veltrix {
namespace {

// Macros every C file sees: the compiler and the machine.
const char* const kPredefined[] = {"-D__LCC__", "-D__VELTRIX__"};

// The preprocessor's command for source into output, with the user's flags when user is set.
CcStage Preprocess(const CcCommandLine& line, const CcLayout& layout, const std::string& source,
                   const std::string& output, bool user) {
  CcStage stage{CcStage::Kind::kPreprocess, line.tools.q3cpp, {}, false, "", source, output};
  // -N drops the preprocessor's own folders: only the user's and the library's are searched,
  // the user's first.
  stage.args.push_back("-N");
  for (const char* define : kPredefined) stage.args.push_back(define);
  if (user) {
    for (const std::string& define : line.defines) stage.args.push_back("-D" + define);
    for (const std::string& dir : line.include_dirs) stage.args.push_back("-I" + dir);
  }
  stage.args.push_back("-I" + layout.libc_include);
  stage.args.push_back(source);
  stage.args.push_back(output);
  return stage;
}

// The compiler's command for the preprocessed input into LCC's bytecode text. It always
// writes the file and line directives, which let the assembler name a C line.
CcStage Compile(const CcCommandLine& line, const std::string& source, const std::string& input,
                const std::string& output) {
  return {CcStage::Kind::kCompile,
          line.tools.q3rcc,
          {"-target=bytecode", "-little_endian=1", "-g", input, output},
          false,
          "",
          source,
          output};
}

// A name for stem in the work folder that no other file of the run has.
std::string UniqueStem(const std::string& stem, std::set<std::string>* taken) {
  std::string name = stem;
  for (int n = 2; taken->contains(name); ++n) name = stem + "_" + std::to_string(n);
  taken->insert(name);
  return name;
}

// The user's file for a result with extension ext.
std::string UserFile(const CcCommandLine& line, const std::string& name, const std::string& ext) {
  return line.output.empty() ? name + ext : line.output;
}

}  // namespace

std::string CcStem(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.size() > 2 && base[base.size() - 2] == '.') base.resize(base.size() - 2);
  return base;
}

CcPlan PlanCcRun(const CcCommandLine& line, const CcLayout& layout, const std::string& work) {
  CcPlan plan;
  std::set<std::string> taken;
  if (!line.output.empty()) {
    std::string output_stem = CcStem(line.output);
    const size_t dot = output_stem.rfind('.');
    if (dot != std::string::npos && dot > 0) output_stem.resize(dot);
    plan.name = output_stem;
  } else {
    plan.name = CcStem(line.inputs.front());
  }
  std::vector<std::string> objects;
  for (const std::string& input : line.inputs) {
    const std::string stem = CcStem(input);
    const std::string base = work + "/" + UniqueStem(stem, &taken);
    plan.stages.push_back(Preprocess(line, layout, input, base + ".i", true));
    if (line.stop == CcStop::kPreprocess) {
      plan.results.push_back({base + ".i", UserFile(line, stem, ".i")});
      continue;
    }
    plan.stages.push_back(Compile(line, input, base + ".i", base + ".asm"));
    if (line.stop == CcStop::kCompile) {
      plan.results.push_back({base + ".asm", UserFile(line, stem, ".asm")});
      continue;
    }
    objects.push_back(base + ".asm");
    plan.sources[base + ".asm"] = input;
  }
  if (line.stop == CcStop::kPreprocess || line.stop == CcStop::kCompile) return plan;

  std::vector<std::string> library;
  for (const std::string& source : layout.libc_sources) {
    const std::string base = work + "/libc/" + CcStem(source);
    plan.stages.push_back(Preprocess(line, layout, source, base + ".i", false));
    CcStage compile = Compile(line, source, base + ".i", base + ".asm");
    plan.stages.push_back(compile);
    library.push_back(base + ".asm");
    plan.sources[base + ".asm"] = source;
  }

  const std::string listing = work + "/" + plan.name + ".Lst";
  CcStage assemble{CcStage::Kind::kAssemble, line.tools.assembler, {}, false, "", "", listing};
  // A run's listing has the C lines, which lead a fault to its line.
  if (line.debug || line.run) assemble.args.push_back("-g");
  assemble.args.push_back("-o");
  assemble.args.push_back(listing);
  for (const std::string& object : objects) assemble.args.push_back(object);
  for (const std::string& member : library) {
    assemble.args.push_back("-l");
    assemble.args.push_back(member);
  }
  plan.stages.push_back(assemble);
  if (line.stop == CcStop::kListing) {
    plan.results.push_back({listing, UserFile(line, plan.name, ".Lst")});
    return plan;
  }

  plan.kernel_copy = work + "/Kernel.Spin";
  plan.object_source_from = plan.stages.front().output;
  plan.object_source = work + "/" + plan.name + ".c";
  plan.line_map = plan.name + ".map";
  // /BATCH makes veltrix take the listing's flags as options: FLOAT when the program needs the
  // float cog.
  CcStage build{
      CcStage::Kind::kBuildSpin,
      line.tools.veltrix,
      {"--quiet", "--message-format=gnu", "--line-map=" + plan.line_map, plan.name, "/BATCH"},
      true,
      "veltrix.out",
      "",
      work + "/" + plan.name + ".Spin"};
  for (const std::string& option : line.options) build.args.push_back(option);
  plan.stages.push_back(build);
  if (line.stop == CcStop::kSpin) {
    plan.results.push_back({build.output, UserFile(line, plan.name, ".Spin")});
    return plan;
  }

  const std::string binary = plan.name + ".binary";
  plan.stages.push_back({CcStage::Kind::kCompileSpin,
                         line.tools.openspin,
                         {"-q", "-o", binary, plan.name + ".Spin"},
                         true,
                         "openspin.out",
                         "",
                         work + "/" + binary});
  // A run without -o keeps its binary in the work folder only.
  if (!line.run || !line.output.empty()) {
    plan.results.push_back({work + "/" + binary, UserFile(line, plan.name, ".binary")});
  }
  return plan;
}

}  // namespace veltrix
