// Walking .x text the way the importer's parser reads it: the same
// whitespace, comments and delimiters, numbers read character by character
// and separators that are required or only skipped where the importer
// requires or skips them. Where the importer would guess (a decimal comma,
// a trailing dot, a count that does not match), the file is refused.

#include "graphics/x_file_validator.h"

#include "graphics/x_mesh_reader.h"

#include <set>
#include <vector>

// Named, not anonymous: the library is compiled in unity batches.
namespace x_file_validator
{
// Deeper frame nesting is refused: the importer walks it on the stack.
constexpr int MAX_FRAME_DEPTH = 256;
// These two limits hold per mesh, while the vertex and face limits used in ParseMesh hold for the
// whole file.
constexpr unsigned MAX_MATERIALS_PER_MESH = 1024;
constexpr unsigned MAX_BONES_PER_MESH = 1024;
// The importer keeps at most eight texture coordinate and colour sets.
constexpr unsigned MAX_VERTEX_SETS = 8;
// Applies to the digits before the dot and to those after it separately.
constexpr std::size_t MAX_NUMBER_DIGITS = 15;
constexpr std::size_t MAX_EXPONENT_DIGITS = 2;
// Nine digits reach 999999999 at most, which fits a 32-bit unsigned, so ReadCount needs no
// overflow test.
constexpr std::size_t MAX_COUNT_DIGITS = 9;
// Four fields of four characters: "xof ", version, format and float size, as in "xof 0303txt
// 0032".
constexpr std::size_t HEADER_LENGTH = 16;

// Thrown by Refuse from any depth of the parser and caught in ValidateXFile, so the parsing
// methods return only when their part was accepted.
struct SRefusal
{
    std::string m_Reason;
};

// The range from tab to carriage return takes in the bytes 9 to 13.
bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool IsDelimiter(char c) { return c == ';' || c == ',' || c == '{' || c == '}'; }

// A recursive descent over the text with one cursor, m_At, that only moves forward. A Parse method
// is called with the object's type word already taken and leaves the cursor just past the closing
// brace. Nothing is built from the values; they are only checked. An object of this class serves
// for one Validate call.
class CXFileValidator
{
public:
    // The bytes are not copied and must outlive the validator.
    CXFileValidator(const std::uint8_t* bytes, std::size_t length) : m_Bytes(bytes), m_End(length) {}

    void Validate()
    {
        CheckHeader();
        m_At = HEADER_LENGTH;
        // The importer reads on from the line after the header's.
        SkipLine();
        ParseFile();
        // References are resolved only after the whole file is read, so a mesh may name a material
        // defined further down. Materials written inside a mesh's list do not count as definitions
        // here.
        for (const std::string& reference : m_MaterialReferences)
            if (m_GlobalMaterials.count(reference) == 0)
                Refuse("the material " + reference + " is not defined");
        if (!m_HasContent)
            Refuse("no frame or mesh");
    }

    int GetLine() const { return m_Line; }

private:
    [[noreturn]] void Refuse(const std::string& reason) const { throw SRefusal{reason}; }

    void CheckHeader() const
    {
        // Must come first: the lines below read 16 bytes without asking again.
        if (m_End < HEADER_LENGTH)
            Refuse("too short for an .x file");
        const std::string header(reinterpret_cast<const char*>(m_Bytes), HEADER_LENGTH);
        if (header.compare(0, 4, "xof ") != 0)
            Refuse("not an .x file");
        const std::string version = header.substr(4, 4);
        const std::string format = header.substr(8, 4);
        const std::string floatSize = header.substr(12, 4);
        if (version != "0302" && version != "0303")
            Refuse("unknown .x version " + version);
        if (format != "txt ")
            Refuse("only text .x files are read");
        // Either size is accepted and then forgotten, since numbers in text are read the same way
        // for both.
        if (floatSize != "0032" && floatSize != "0064")
            Refuse("unknown float size " + floatSize);
        // Bytes of 0x80 and above pass, so names and texts may hold characters outside ASCII.
        for (std::size_t i = HEADER_LENGTH; i < m_End; ++i)
            if ((m_Bytes[i] < 0x20 && !IsSpace(m_Bytes[i])) || m_Bytes[i] == 0x7F)
                Refuse("a control byte in the text");
    }

    // Whitespace and comments ("//" or "#" to the end of the line).
    void SkipSpace()
    {
        while (true)
        {
            while (m_At < m_End && IsSpace(m_Bytes[m_At]))
                if (m_Bytes[m_At++] == '\n')
                    ++m_Line;
            if (m_At >= m_End)
                return;
            // A single '/' is no comment and becomes part of a token.
            const bool comment =
                m_Bytes[m_At] == '#' || (m_Bytes[m_At] == '/' && m_At + 1 < m_End && m_Bytes[m_At + 1] == '/');
            if (!comment)
                return;
            SkipLine();
        }
    }

    // To just past the next line break ("\n" or "\r").
    void SkipLine()
    {
        while (m_At < m_End && m_Bytes[m_At] != '\n' && m_Bytes[m_At] != '\r')
            ++m_At;
        if (m_At < m_End)
        {
            ++m_At;
            ++m_Line;
        }
    }

    // A run of non-space characters, or one delimiter; empty at the end.
    std::string NextToken()
    {
        // Space and comments are skipped only in front of a token, so a "//" or "#" inside a run
        // of characters belongs to that token.
        SkipSpace();
        std::string token;
        while (m_At < m_End && !IsSpace(m_Bytes[m_At]))
        {
            const char c = static_cast<char>(m_Bytes[m_At]);
            if (IsDelimiter(c))
            {
                // A delimiter ends a token without being taken: "Mesh{" gives "Mesh" and the next
                // call gives "{". As a first character it is a token of its own, so ";;" is two
                // tokens.
                if (token.empty())
                {
                    token.push_back(c);
                    ++m_At;
                }
                break;
            }
            token.push_back(c);
            ++m_At;
        }
        return token;
    }

    std::string NextName()
    {
        const std::string name = NextToken();
        // An empty token means the end of the file, which is refused like a delimiter.
        if (name.empty() || (name.size() == 1 && IsDelimiter(name[0])))
            Refuse("a name expected");
        return name;
    }

    void Expect(const char* wanted)
    {
        const std::string token = NextToken();
        if (token != wanted)
            Refuse(std::string("'") + wanted + "' expected");
    }

    void ExpectSeparator()
    {
        const std::string token = NextToken();
        if (token != ";" && token != ",")
            Refuse("';' or ',' expected");
    }

    // A separator that may be there or not.
    void SkipSeparator()
    {
        // Looks at the byte instead of taking a token, so whatever follows a missing separator is
        // left for the next read.
        SkipSpace();
        if (m_At < m_End && (m_Bytes[m_At] == ';' || m_Bytes[m_At] == ','))
            ++m_At;
    }

    // The optional name and the opening brace of a data object.
    std::string ReadHead()
    {
        // "Mesh {" gives an empty name and "Mesh Body {" gives "Body"; the brace is taken in both
        // cases.
        std::string name = NextToken();
        if (name == "{")
            return {};
        if (name.empty() || (name.size() == 1 && IsDelimiter(name[0])))
            Refuse("a name or '{' expected");
        Expect("{");
        return name;
    }

    // Returns where the digits start; they end at m_At. Leading space is not skipped here, so the
    // parts of a number have to touch each other.
    std::size_t ReadDigits(std::size_t most, const char* what)
    {
        const std::size_t start = m_At;
        while (m_At < m_End && IsDigit(m_Bytes[m_At]))
            ++m_At;
        const std::size_t digits = m_At - start;
        if (digits == 0 || digits > most)
            Refuse(std::string("a bad ") + what);
        return start;
    }

    unsigned ReadCount()
    {
        SkipSpace();
        // A minus sign leaves no digits and is refused, so counts and indices cannot be negative.
        const std::size_t start = ReadDigits(MAX_COUNT_DIGITS, "count");
        unsigned value = 0;
        // This loop must run before the separator is read, because it uses m_At as the end of the
        // digits. "12;" gives 1, then 1 * 10 + 2 = 12.
        for (std::size_t i = start; i < m_At; ++i)
            value = value * 10 + static_cast<unsigned>(m_Bytes[i] - '0');
        ExpectSeparator();
        return value;
    }

    unsigned ReadCount(unsigned most, const char* what)
    {
        const unsigned value = ReadCount();
        if (value > most)
            Refuse(std::string("too many ") + what);
        return value;
    }

    unsigned ReadIndex(unsigned count, const char* what)
    {
        const unsigned value = ReadCount();
        // With a count of 0 no index can pass.
        if (value >= count)
            Refuse(std::string("a ") + what + " index out of range");
        return value;
    }

    // Digits, a fraction and an exponent, none of them so long that the
    // importer would cut it; no decimal comma, no trailing dot, no NaN.
    void ReadFloat()
    {
        SkipSpace();
        if (m_At < m_End && m_Bytes[m_At] == '-')
            ++m_At;
        // At least one digit must stand before the dot, so ".5" is refused.
        ReadDigits(MAX_NUMBER_DIGITS, "number");
        // Tells whether a digit stands right behind the current byte, for both tests below. "1,5;"
        // is refused as a decimal comma, while "1, 5;" passes with the comma as separator; "1.;"
        // is refused as a trailing dot.
        const bool followed = m_At + 1 < m_End && IsDigit(m_Bytes[m_At + 1]);
        if (m_At < m_End && m_Bytes[m_At] == ',' && followed)
            Refuse("a decimal comma");
        if (m_At < m_End && m_Bytes[m_At] == '.')
        {
            if (!followed)
                Refuse("a bad number");
            ++m_At;
            ReadDigits(MAX_NUMBER_DIGITS, "number");
        }
        if (m_At < m_End && (m_Bytes[m_At] == 'e' || m_Bytes[m_At] == 'E'))
        {
            ++m_At;
            if (m_At < m_End && (m_Bytes[m_At] == '-' || m_Bytes[m_At] == '+'))
                ++m_At;
            // Two digits at most: "1e10" passes and "1e100" does not.
            ReadDigits(MAX_EXPONENT_DIGITS, "exponent");
        }
        // The separator belongs to the number, so the callers below count it as already taken.
        ExpectSeparator();
    }

    void ReadFloats(int count)
    {
        for (int i = 0; i < count; ++i)
            ReadFloat();
    }

    // Floats followed by a separator that may be missing, as vectors and colours are.
    void ReadTuple(int count)
    {
        // In "1.0;2.0;3.0;," the floats take the three semicolons and the optional separator is
        // the comma.
        ReadFloats(count);
        SkipSeparator();
    }

    // A quoted text directly followed by ';'.
    void ReadString()
    {
        SkipSpace();
        if (m_At >= m_End || m_Bytes[m_At] != '"')
            Refuse("a quoted text expected");
        ++m_At;
        while (m_At < m_End && m_Bytes[m_At] != '"')
        {
            if (m_Bytes[m_At] == '\n' || m_Bytes[m_At] == '\r')
                Refuse("a line break in a quoted text");
            ++m_At;
        }
        // The cursor stands on the closing quote or at the end of the file. The semicolon must
        // touch the quote: "a.tga"; passes, but a space between them does not.
        if (m_At + 1 >= m_End || m_Bytes[m_At + 1] != ';')
            Refuse("'\";' expected");
        m_At += 2;
    }

    // Up to '{', then to its matching '}'.
    void SkipObject()
    {
        // The caller has taken the type word, so an optional name may still stand before the
        // brace. In "Foo bar { a { b } c }" the depth runs 1, 2, 1, 0.
        std::string token;
        do
        {
            token = NextToken();
            if (token.empty())
                Refuse("the file ends inside an object");
        } while (token != "{");
        for (int depth = 1; depth > 0;)
        {
            token = NextToken();
            if (token.empty())
                Refuse("the file ends inside an object");
            if (token == "{")
                ++depth;
            else if (token == "}")
                --depth;
        }
    }

    // The next token of an object's body; the end of the file is refused.
    std::string NextMember(const char* object)
    {
        // NextToken returns an empty token at every call once the file has ended, so the loops
        // that wait for "}" would not stop without this test.
        const std::string token = NextToken();
        if (token.empty())
            Refuse(std::string("the file ends inside ") + object);
        return token;
    }

    void ParseFile()
    {
        // Between objects, the end of the file is the regular end and not an error.
        for (std::string token = NextToken(); !token.empty(); token = NextToken())
        {
            if (token == "template")
                ParseTemplate();
            else if (token == "Frame")
                ParseFrame(1);
            else if (token == "Mesh")
                ParseMesh();
            else if (token == "AnimTicksPerSecond")
                ParseTicksPerSecond();
            else if (token == "AnimationSet")
                ParseAnimationSet();
            else if (token == "Material")
                m_GlobalMaterials.insert(ParseMaterial());
            else if (token == "}")
                Refuse("'}' outside an object");
            else
                SkipObject();
        }
    }

    void ParseTemplate()
    {
        ReadHead();
        // The importer takes the token after the brace as the identifier,
        // whatever it is, and the first '}' after it as the end.
        if (NextToken().empty())
            Refuse("the file ends inside a template");
        // Nested braces are not counted here, unlike in SkipObject.
        while (NextMember("a template") != "}")
        {
        }
    }

    void ParseFrame(int depth)
    {
        // Tested before anything is read. A frame at the top of the file has depth 1, so the 257th
        // level is refused.
        if (depth > MAX_FRAME_DEPTH)
            Refuse("frames nested too deeply");
        ReadHead();
        // An empty frame already counts as content, so a file with frames and no mesh is accepted.
        m_HasContent = true;
        for (std::string token = NextMember("a frame"); token != "}"; token = NextMember("a frame"))
        {
            if (token == "Frame")
                ParseFrame(depth + 1);
            else if (token == "FrameTransformMatrix")
                ParseMatrixObject();
            else if (token == "Mesh")
                ParseMesh();
            else
                SkipObject();
        }
    }

    void ParseMatrixObject()
    {
        ReadHead();
        // The sixteenth float takes its own separator and the Expect below takes the second one,
        // so the matrix ends in ";;".
        ReadFloats(16);
        Expect(";");
        Expect("}");
    }

    // What the start of a mesh declares, kept so that its member objects can be checked against
    // it. It lives for one ParseMesh call.
    struct SMeshState
    {
        unsigned m_Vertices = 0;
        // The corner count of each face, in file order. ParseNormals compares its own faces with
        // it, and its size is the number of faces. A byte is enough only while MAX_X_FACE_CORNERS
        // stays below 256.
        std::vector<std::uint8_t> m_FaceCorners;
        bool m_HasNormals = false;
        bool m_HasMaterials = false;
        bool m_HasSkinHeader = false;
        unsigned m_CoordinateSets = 0;
        unsigned m_ColourSets = 0;
        unsigned m_Bones = 0;
    };

    void ParseMesh()
    {
        ReadHead();
        m_HasContent = true;
        SMeshState mesh;
        mesh.m_Vertices = ReadCount();
        if (mesh.m_Vertices == 0)
            Refuse("a mesh without vertices");
        // Summed over all meshes of the file, so many small meshes are limited in the same way as
        // one large one.
        m_TotalVertices += mesh.m_Vertices;
        if (m_TotalVertices > MAX_X_MESH_VERTICES)
            Refuse("too many vertices");
        for (unsigned v = 0; v < mesh.m_Vertices; ++v)
            ReadTuple(3);
        const unsigned faces = ReadCount();
        if (faces == 0)
            Refuse("a mesh without faces");
        m_TotalFaces += faces;
        // The limit is tested before the reserve below, so a huge count in the file cannot ask for
        // a huge allocation.
        if (m_TotalFaces > MAX_X_MESH_FACES)
            Refuse("too many faces");
        mesh.m_FaceCorners.reserve(faces);
        for (unsigned f = 0; f < faces; ++f)
        {
            // In "3;0,1,2;," the count takes "3;", the indices take "0,", "1," and "2;", and the
            // comma left over is the optional separator.
            const unsigned corners = ReadCount();
            if (corners < MIN_X_FACE_CORNERS || corners > MAX_X_FACE_CORNERS)
                Refuse("a face of " + std::to_string(corners) + " corners");
            for (unsigned c = 0; c < corners; ++c)
                ReadIndex(mesh.m_Vertices, "vertex");
            SkipSeparator();
            mesh.m_FaceCorners.push_back(static_cast<std::uint8_t>(corners));
        }
        // The members may come in any order, but only after the vertices and faces, which their
        // checks rely on.
        for (std::string token = NextMember("a mesh"); token != "}"; token = NextMember("a mesh"))
            ParseMeshMember(token, mesh);
    }

    void ParseMeshMember(const std::string& token, SMeshState& mesh)
    {
        if (token == "MeshNormals")
            ParseNormals(mesh);
        else if (token == "MeshTextureCoords")
            ParseTextureCoordinates(mesh);
        else if (token == "MeshVertexColors")
            ParseVertexColours(mesh);
        else if (token == "MeshMaterialList")
            ParseMaterialList(mesh);
        else if (token == "XSkinMeshHeader")
            ParseSkinHeader(mesh);
        else if (token == "SkinWeights")
            ParseSkinWeights(mesh);
        else
            SkipObject();
    }

    void ParseNormals(SMeshState& mesh)
    {
        if (mesh.m_HasNormals)
            Refuse("a second normals object");
        mesh.m_HasNormals = true;
        ReadHead();
        // Normals have a list of their own, so their number need not equal that of the vertices;
        // the face limit serves as its cap.
        const unsigned normals = ReadCount(static_cast<unsigned>(MAX_X_MESH_FACES), "normals");
        for (unsigned n = 0; n < normals; ++n)
            ReadTuple(3);
        if (ReadCount() != mesh.m_FaceCorners.size())
            Refuse("the normal faces do not match the faces");
        for (std::uint8_t corners : mesh.m_FaceCorners)
        {
            // Normal faces must stand in the order of the mesh's faces: the first of three corners
            // needs a normal face of three. The indices point into the normals, not the vertices.
            if (ReadCount() != corners)
                Refuse("a normal face does not match its face");
            for (unsigned c = 0; c < corners; ++c)
                ReadIndex(normals, "normal");
            SkipSeparator();
        }
        Expect("}");
    }

    void ParseTextureCoordinates(SMeshState& mesh)
    {
        // Counted before the test, so the eighth set passes and the ninth is refused.
        if (++mesh.m_CoordinateSets > MAX_VERTEX_SETS)
            Refuse("too many texture coordinate sets");
        ReadHead();
        if (ReadCount() != mesh.m_Vertices)
            Refuse("the texture coordinates do not match the vertices");
        for (unsigned v = 0; v < mesh.m_Vertices; ++v)
            ReadTuple(2);
        Expect("}");
    }

    void ParseVertexColours(SMeshState& mesh)
    {
        if (++mesh.m_ColourSets > MAX_VERTEX_SETS)
            Refuse("too many vertex colour sets");
        ReadHead();
        if (ReadCount() != mesh.m_Vertices)
            Refuse("the vertex colours do not match the vertices");
        for (unsigned v = 0; v < mesh.m_Vertices; ++v)
        {
            // Colours name their vertex: "0;1.0;1.0;1.0;1.0;;," is the index 0, four floats with
            // their separators, the optional ";" and the extra ",".
            ReadIndex(mesh.m_Vertices, "vertex");
            ReadTuple(4);
            // Some exporters write one more separator; the importer skips it.
            SkipSeparator();
        }
        Expect("}");
    }

    void ParseMaterialList(SMeshState& mesh)
    {
        if (mesh.m_HasMaterials)
            Refuse("a second material list");
        mesh.m_HasMaterials = true;
        ReadHead();
        const unsigned materials = ReadCount(MAX_MATERIALS_PER_MESH, "materials");
        if (materials == 0)
            Refuse("a material list without materials");
        const unsigned indices = ReadCount();
        // One index stands for every face.
        if (indices != mesh.m_FaceCorners.size() && indices != 1)
            Refuse("the material indices do not match the faces");
        for (unsigned i = 0; i < indices; ++i)
            ReadIndex(materials, "material");
        // The last index has taken its own ";", so this is the second one in "0;;". It is taken
        // only when it follows directly; one that comes later is passed over as a token in the
        // loop below.
        if (m_At < m_End && m_Bytes[m_At] == ';')
            ++m_At;
        unsigned listed = 0;
        for (std::string token = NextMember("a material list"); token != "}";
             token = NextMember("a material list"))
        {
            if (token == "{")
            {
                // A reference such as "{ Red }" is only noted here; Validate looks it up once the
                // whole file is read.
                m_MaterialReferences.insert(NextName());
                Expect("}");
                ++listed;
            }
            else if (token == "Material")
            {
                // The returned name is dropped, so a material written inside the list cannot be
                // referenced from elsewhere.
                ParseMaterial();
                ++listed;
            }
            else if (token != ";")
                SkipObject();
        }
        // References and inline materials count together and must make up the declared number,
        // because the indices were checked against that number.
        if (listed != materials)
            Refuse("the material list names " + std::to_string(listed) + " materials, not " +
                   std::to_string(materials));
    }

    std::string ParseMaterial()
    {
        std::string name = ReadHead();
        // For "1.0;1.0;1.0;1.0;;" the last semicolon is the optional one. The single float after
        // it has only its own separator.
        ReadTuple(4);
        ReadFloat();
        ReadTuple(3);
        ReadTuple(3);
        for (std::string token = NextMember("a material"); token != "}"; token = NextMember("a material"))
        {
            // Names are compared exactly, so both spellings of each word have to be listed. Other
            // members are skipped unchecked apart from their braces.
            if (token == "TextureFilename" || token == "TextureFileName" || token == "NormalmapFilename" ||
                token == "NormalmapFileName")
            {
                ReadHead();
                ReadString();
                Expect("}");
            }
            else
                SkipObject();
        }
        return name;
    }

    void ParseSkinHeader(SMeshState& mesh)
    {
        if (mesh.m_HasSkinHeader)
            Refuse("a second skin header");
        mesh.m_HasSkinHeader = true;
        ReadHead();
        // The three counts are checked for their form only and are not compared with the mesh or
        // its skin weights.
        for (int i = 0; i < 3; ++i)
            ReadCount();
        Expect("}");
    }

    void ParseSkinWeights(SMeshState& mesh)
    {
        if (++mesh.m_Bones > MAX_BONES_PER_MESH)
            Refuse("too many bones");
        ReadHead();
        ReadString();
        // At most one weight per vertex is accepted. The vertex indices come first, then as many
        // weights, then a 4 x 4 matrix; with 0 weights the matrix follows at once.
        const unsigned weights = ReadCount(mesh.m_Vertices, "weights");
        for (unsigned w = 0; w < weights; ++w)
            ReadIndex(mesh.m_Vertices, "vertex");
        // The cast keeps the value, since a count has at most nine digits.
        ReadFloats(static_cast<int>(weights));
        ReadFloats(16);
        Expect(";");
        Expect("}");
    }

    void ParseTicksPerSecond()
    {
        ReadHead();
        if (ReadCount() == 0)
            Refuse("no ticks per second");
        Expect("}");
    }

    void ParseAnimationSet()
    {
        ReadHead();
        for (std::string token = NextMember("an animation set"); token != "}";
             token = NextMember("an animation set"))
        {
            if (token == "Animation")
                ParseAnimation();
            else
                SkipObject();
        }
    }

    void ParseAnimation()
    {
        ReadHead();
        for (std::string token = NextMember("an animation"); token != "}"; token = NextMember("an animation"))
        {
            if (token == "AnimationKey")
                ParseAnimationKey();
            else if (token == "{")
            {
                // The name is only checked for its form; unlike a material reference it is not
                // looked up later.
                NextName();
                Expect("}");
            }
            else
                SkipObject();
        }
    }

    void ParseAnimationKey()
    {
        ReadHead();
        // The type decides the shape of the keys below: 0 takes four values, 1 and 2 take three, 3
        // and 4 take sixteen.
        const unsigned type = ReadCount();
        if (type > 4)
            Refuse("an unknown key type");
        const unsigned keys = ReadCount();
        // The number of keys has no cap of its own, but each pass must read at least its two
        // counts, so a false number ends in a refusal at the end of the file.
        for (unsigned k = 0; k < keys; ++k)
        {
            ReadCount();
            const unsigned values = ReadCount();
            if (type == 0)
            {
                if (values != 4)
                    Refuse("a rotation key of " + std::to_string(values) + " values");
                // The key "0;4;1.0;0.0;0.0;0.0;;," is time 0, four values, the floats with their
                // separators, the ";" expected here and the "," read at the end of the pass.
                ReadFloats(4);
                Expect(";");
            }
            else if (type <= 2)
            {
                if (values != 3)
                    Refuse("a vector key of " + std::to_string(values) + " values");
                // The optional separator inside the tuple comes before the required one below, so
                // a key ends like "3.0;;,".
                ReadTuple(3);
            }
            else
            {
                if (values != 16)
                    Refuse("a matrix key of " + std::to_string(values) + " values");
                ReadFloats(16);
                Expect(";");
            }
            ExpectSeparator();
        }
        Expect("}");
    }

    const std::uint8_t* m_Bytes;
    std::size_t m_End;
    // The next byte to read. It does not pass m_End, so testing m_At < m_End is enough before
    // reading a byte.
    std::size_t m_At = 0;
    int m_Line = 1;
    bool m_HasContent = false;
    std::size_t m_TotalVertices = 0;
    std::size_t m_TotalFaces = 0;
    // Filled by ParseFile alone, from materials at the top level of the file.
    std::set<std::string> m_GlobalMaterials;
    std::set<std::string> m_MaterialReferences;
};
} // namespace x_file_validator

bool ValidateXFile(const std::uint8_t* bytes, std::size_t length, std::string& error)
{
    if (bytes == nullptr)
        length = 0;
    // Made outside the try block so that the handler can still ask it for the line it had reached.
    x_file_validator::CXFileValidator validator(bytes, length);
    try
    {
        validator.Validate();
    }
    catch (const x_file_validator::SRefusal& refusal)
    {
        error = "line " + std::to_string(validator.GetLine()) + ": " + refusal.m_Reason;
        return false;
    }
    // On success the caller's error text is left as it was.
    return true;
}
